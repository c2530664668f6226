#include "duel/battle/game_set_step.h"

#include "duel/battle/duel.h"
#include "duel/battle/set_id.h"

#include <string>

namespace kolmar {

void EnterGameSet(Duel& d) {
    if (d.pane.closed()) return;
    DuelView& v = d.view;
    v.notice("＜＜＜ゲームセット！＞＞＞");
    d.sound.PlayWaveCh0("turn2.wav");
    d.finishedMode = d.st.mode;
    d.st.mode = 0;
    v.setVisible(Control::kensyou_l2, false);
    v.setVisible(Control::input_b, false);
    v.setText(Control::kensyou_l2, "");
    v.setText(Control::kensyou_l, "");
    v.setVisible(Control::enemy_box, false);
    v.setVisible(Control::my_box, false);
    v.setVisible(Control::INPUT_box, true);
    v.setText(Control::hint_l, "ゲームセット検証ＩＤを対戦相手に教えてあげてください");
    d.pane.showLine("ゲームセット検証ＩＤを対戦相手に教えてあげてください");
    d.pane.addLine("\r※検証ＩＤ欄に表示されている数字をチャット文字入力部にコピー＆ペーストして下さい");
    v.setText(Control::kensyou_l, "セットID：" + std::to_string(ownSetId(d)));
    v.setVisible(Control::kensyou_l, true);
    // The expected set ID takes the place of the expected verification ID.
    d.expectedId = expectedSetId(d);
    d.pane.waitClick();
    if (d.pane.closed()) return;
    v.setText(Control::hint_l,
              "ゲームセット検証ＩＤを対戦相手に教えてあげてください。それから、対戦相手から相手のゲームセットＩＤを教えてもらい、相手ＩＤの欄に入力して下さい");
    d.pane.addLine("\r※対戦相手からゲームセットＩＤを教えてもらい、相手ＩＤの欄にコピー＆ペースしてください");
    v.setVisible(Control::input_b, true);
    d.st.phase = phase::kGameSet;
    v.setVisible(Control::aite_l, true);
    v.setVisible(Control::kensyou_l2, true);
}

}  // namespace kolmar

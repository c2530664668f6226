#include "collection/synthesis_screen.h"

#include "collection/card_text.h"
#include "collection/synthesis.h"
#include "widgets/ui_style.h"

namespace kolmar {

SynthesisScreen::SynthesisScreen(CollectionHost& host) : QGroupBox(QStringLiteral("GOUSEI")), host_(host) {
    frameScreen(*this, "gousei_box", 413);

    auto* hint = kolmar::infoLabel(this, "Label5", QRect(8, 18, 337, 16));
    hint->setText(QStringLiteral("※どのカードを合成しますか？"));
    gousei_list_ = new CollectionList(this, "gousei_list", QRect(8, 38, 160, 340), 13, gameFont(13));
    gousei_list_->setAccessibleName(QStringLiteral("合成できるカード"));
    gousei_cg_ = pictureBox(this, "gousei_cg", QRect(176, 38, 64, 64), "カードの絵");
    gousei_l_ = kolmar::infoLabel(this, "gousei_l", QRect(176, 106, 169, 121));
    gousei_l_->setFont(gameFont(12));
    gousei_l2_ = kolmar::infoLabel(this, "gousei_l2", QRect(176, 230, 169, 17), Qt::AlignRight | Qt::AlignVCenter);
    auto* make = collectionButton(this, "Button24", "合成", QRect(176, 254, 169, 25));
    auto* back = collectionButton(this, "Button22", "BACK", QRect(252, 380, 93, 25));

    gousei_list_->onMouse = [this] {
        host_.sound().PlayWaveCh0("key2.wav");
        show(gousei_list_->selectedRow());
    };
    // The panel follows a keyboard move, so it shows the recipe 合成 carries out.
    gousei_list_->onKeyboardMove = [this] { show(gousei_list_->selectedRow()); };
    connect(make, &QPushButton::clicked, this, [this] { synthesise(); });
    connect(back, &QPushButton::clicked, this, [this] { leaveToStart(host_); });
}

void SynthesisScreen::clearPicture() { showCardPicture(gousei_cg_, host_.data().paths, host_.cat(), -1); }

void SynthesisScreen::enter() {
    host_.sound().PlayWaveCh0("4.wav");
    host_.showBox(MainBox::Synthesis);
    open();
}

void SynthesisScreen::open() {
    host_.SelectedCard = -1;
    host_.SelectedIcon = -1;
    std::vector<std::string> rows;
    const int n = UnlockedRecipeCount(host_.my().duels);
    for (int k = 0; k < n; ++k) rows.push_back(host_.cat().card(Recipes()[static_cast<std::size_t>(k)].result).name);
    gousei_list_->clear();
    gousei_list_->setRows(rows);
    gousei_list_->selectRow(-1);
    gousei_l_->clear();
    gousei_l2_->clear();
    clearPicture();
}

void SynthesisScreen::show(int row) {
    if (row < 0 || row >= kRecipeCount) {
        host_.SelectedCard = -1;
        clearPicture();
        gousei_l_->clear();
        setInfoText(gousei_l2_, MoneyLine(host_.my().money));
        return;
    }
    const int result = Recipes()[static_cast<std::size_t>(row)].result;
    if (!host_.cat().cardExists(result)) {
        host_.SelectedCard = -1;
        clearPicture();
        gousei_l_->clear();
        gousei_l2_->clear();
        return;
    }
    host_.SelectedCard = result;
    showCardPicture(gousei_cg_, host_.data().paths, host_.cat(), result);
    setInfoText(gousei_l_, RecipeText(host_.cat(), host_.my(), row));
    setInfoText(gousei_l2_, MaterialLine(host_.cat(), host_.my(), row));
}

void SynthesisScreen::synthesise() {
    host_.sound().PlayWaveCh2("key2.wav");
    // Material and result both come from the highlighted row.
    const int row = gousei_list_->selectedRow();
    if (row < 0 || row >= kRecipeCount) {
        host_.sound().PlayWaveCh1("no.wav");
        return;
    }
    show(row);
    const Synthesis s = Synthesise(host_.my(), host_.cat(), row);
    switch (s.outcome) {
        case Synthesis::Outcome::NoRecipe:
            clearPicture();
            gousei_l2_->clear();
            return;
        case Synthesis::Outcome::NotEnoughMaterial:
            host_.sound().PlayWaveCh1("no.wav");
            return;
        case Synthesis::Outcome::Made:
            break;
    }
    host_.sound().PlayWaveCh3("katan.wav");
    host_.information(s.message);
    const int material = Recipes()[static_cast<std::size_t>(row)].material;
    setInfoText(gousei_l2_, "素材所持：" + std::to_string(host_.my().cardCount(material)) + "枚");
    host_.saveData();
    host_.sound().PlayWaveCh0("3.wav");
    host_.showBox(MainBox::Start);
}

}  // namespace kolmar

/*
 * Offers the unlocked recipes as a list and carries out the highlighted one. open() has to run
 * when the screen is entered, since it builds the rows from the number of duels and clears the
 * earlier choice. The row number is the index into Recipes() throughout, so show() and
 * synthesise() need no lookup. A successful synthesis is announced, saved and followed by the
 * return to the start box; a refused one stays on this screen.
 */
#include "collection/gousei_screen.h"

#include "app/main_window.h"
#include "widgets/ui_style.h"
#include "collection/card_text.h"
#include "collection/synthesis.h"

namespace kolmar {

GouseiScreen::GouseiScreen(TForm1& form) : QGroupBox(QStringLiteral("GOUSEI")), form_(form) {
    setObjectName(QStringLiteral("gousei_box"));
    resize(353, 413);
    setAutoFillBackground(true);  // covers the title picture and the panel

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
        form_.sound().PlayWaveCh0("key2.wav");
        show(gousei_list_->selectedRow());
    };
    // The panel follows a keyboard move, so it shows the recipe 合成 carries out.
    gousei_list_->onKeyboardMove = [this] { show(gousei_list_->selectedRow()); };
    connect(make, &QPushButton::clicked, this, [this] { synthesise(); });
    connect(back, &QPushButton::clicked, this, [this] { leaveToStart(form_); });
}

void GouseiScreen::clearPicture() { showCardPicture(gousei_cg_, form_.data().paths, form_.cat(), -1); }

void GouseiScreen::open() {
    form_.SelectedCard = -1;
    form_.SelectedIcon = -1;
    std::vector<std::string> rows;
    const int n = UnlockedRecipeCount(form_.my().duels);
    // Row k must stay recipe k: with 3 unlocked the list holds recipes 0, 1 and 2. Sorting or
    // skipping rows would make a click synthesise a different recipe.
    for (int k = 0; k < n; ++k) rows.push_back(form_.cat().card(Recipes()[static_cast<std::size_t>(k)].result).name);
    gousei_list_->clear();
    gousei_list_->setRows(rows);
    // With no row selected, 合成 is refused until one is picked.
    gousei_list_->selectRow(-1);
    gousei_l_->clear();
    gousei_l2_->clear();
    clearPicture();
}

void GouseiScreen::show(int row) {
    // The bounds test guards the index into Recipes(); without a valid row the money is the one
    // line left in the panel.
    if (row < 0 || row >= kRecipeCount) {
        form_.SelectedCard = -1;
        clearPicture();
        gousei_l_->clear();
        setInfoText(gousei_l2_, MoneyLine(form_.my().money));
        return;
    }
    const int result = Recipes()[static_cast<std::size_t>(row)].result;
    // A result without a catalogue entry clears the whole panel, the lower line too.
    if (!form_.cat().cardExists(result)) {
        form_.SelectedCard = -1;
        clearPicture();
        gousei_l_->clear();
        gousei_l2_->clear();
        return;
    }
    form_.SelectedCard = result;
    showCardPicture(gousei_cg_, form_.data().paths, form_.cat(), result);
    setInfoText(gousei_l_, RecipeText(form_.cat(), form_.my(), row));
    setInfoText(gousei_l2_, MaterialLine(form_.cat(), form_.my(), row));
}

void GouseiScreen::synthesise() {
    form_.sound().PlayWaveCh2("key2.wav");
    // Material and result both come from the highlighted row.
    const int row = gousei_list_->selectedRow();
    if (row < 0 || row >= kRecipeCount) {
        form_.sound().PlayWaveCh1("no.wav");
        return;
    }
    // Redraws the panel and sets SelectedCard for this row first, so both match the recipe being
    // made however the row came to be highlighted.
    show(row);
    const Synthesis s = Synthesise(form_.my(), form_.cat(), row);
    switch (s.outcome) {
        case Synthesis::Outcome::NoRecipe:
            clearPicture();
            gousei_l2_->clear();
            return;
        case Synthesis::Outcome::NotEnoughMaterial:
            form_.sound().PlayWaveCh1("no.wav");
            return;
        case Synthesis::Outcome::Made:
            break;
    }
    form_.sound().PlayWaveCh3("katan.wav");
    form_.dialogs().information(s.message);
    // The count is read after Synthesise, so the line shows the stock as the synthesis left it.
    const int material = Recipes()[static_cast<std::size_t>(row)].material;
    setInfoText(gousei_l2_, "素材所持：" + std::to_string(form_.my().cardCount(material)) + "枚");
    form_.saveData();
    form_.sound().PlayWaveCh0("3.wav");
    form_.showBox(MainBox::Start);
}

}  // namespace kolmar

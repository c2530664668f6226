/*
 * Runs a synthesis visit as plain state, with the list row serving directly as the recipe number.
 * Moving the highlight leads to show(), which fills the picture and both texts and sets the
 * selected card. synthesise() works on the highlighted row, and a success saves and returns to
 * START, which ends the visit.
 */
#include "collection/card_text.h"
#include "collection/screen_models.h"
#include "collection/synthesis.h"

namespace kolmar {

SynthesisModel::SynthesisModel(CollectionHost& host) : host_(host) {}

void SynthesisModel::enter() {
    host_.sound().PlayWaveCh0("4.wav");
    host_.showBox(MainBox::Synthesis);
    open();
}

void SynthesisModel::open() {
    host_.SelectedCard = -1;
    host_.SelectedIcon = -1;
    list.rows.clear();
    const int n = UnlockedRecipeCount(host_.my().duels);
    // No recipe is skipped, even if its result has no name, because row k must stay recipe k.
    for (int k = 0; k < n; ++k) list.rows.push_back(host_.cat().card(Recipes()[static_cast<std::size_t>(k)].result).name);
    list.highlight = -1;
    info.clear();
    material.clear();
    picture = -1;
}

void SynthesisModel::listMouseDown(int row) {
    list.select(row);
    host_.sound().PlayWaveCh0("key2.wav");
    show(list.highlight);
}

void SynthesisModel::listMoved(int row) {
    list.select(row);
    show(list.highlight);
}

void SynthesisModel::show(int row) {
    picture = -1;
    // With no row highlighted, the material line shows the player's money instead.
    if (row < 0 || row >= kRecipeCount) {
        host_.SelectedCard = -1;
        info.clear();
        material = MoneyLine(host_.my().money);
        return;
    }
    const int result = Recipes()[static_cast<std::size_t>(row)].result;
    // A result absent from the catalogue is neither selected nor described.
    if (!host_.cat().cardExists(result)) {
        host_.SelectedCard = -1;
        info.clear();
        material.clear();
        return;
    }
    host_.SelectedCard = result;
    picture = result;
    info = RecipeText(host_.cat(), host_.my(), row);
    material = MaterialLine(host_.cat(), host_.my(), row);
}

void SynthesisModel::synthesise() {
    host_.sound().PlayWaveCh2("key2.wav");
    // Material and result both come from the highlighted row.
    const int row = list.highlight;
    if (row < 0 || row >= kRecipeCount) {
        host_.sound().PlayWaveCh1("no.wav");
        return;
    }
    // Refreshes the panel and the selected card, so both match the row about to be used.
    show(row);
    const Synthesis s = Synthesise(host_.my(), host_.cat(), row);
    switch (s.outcome) {
        case Synthesis::Outcome::NoRecipe:
            // show() may have filled these for a row whose recipe is not unlocked, so they are
            // emptied again.
            picture = -1;
            material.clear();
            return;
        case Synthesis::Outcome::NotEnoughMaterial:
            host_.sound().PlayWaveCh1("no.wav");
            return;
        case Synthesis::Outcome::Made:
            break;
    }
    host_.sound().PlayWaveCh3("katan.wav");
    host_.information(s.message);
    const int m = Recipes()[static_cast<std::size_t>(row)].material;
    // Read after the synthesis, so it is the remainder: 12 copies used for recipe 0 leave 2.
    material = "素材所持：" + std::to_string(host_.my().cardCount(m)) + "枚";
    host_.saveData();
    host_.sound().PlayWaveCh0("3.wav");
    host_.showBox(MainBox::Start);
}

void SynthesisModel::back() { leaveToStart(host_); }

}  // namespace kolmar

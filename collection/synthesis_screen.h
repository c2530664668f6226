#pragma once
// Synthesis (gousei_box): the recipes unlocked by duels, one synthesis a visit.
#include "collection/collection_screen.h"

#include <QGroupBox>

namespace kolmar {

class SynthesisScreen final : public QGroupBox {
public:
    explicit SynthesisScreen(CollectionHost& host);

    // START's "合成": shows this screen and opens it.
    void enter();
    // Lists the recipes unlocked so far.
    void open();

    CollectionList* list() const { return gousei_list_; }
    QLabel* infoLabel() const { return gousei_l_; }
    QLabel* materialLabel() const { return gousei_l2_; }

private:
    void show(int row);  // row k is recipe k; -1 for none
    void synthesise();   // Button24 "合成"
    void clearPicture();

    CollectionHost& host_;
    CollectionList* gousei_list_ = nullptr;
    QLabel* gousei_cg_ = nullptr;
    QLabel* gousei_l_ = nullptr;
    QLabel* gousei_l2_ = nullptr;
};

}  // namespace kolmar

#pragma once
// Synthesis: copies of a basic card become one card of the synthesis class.
// Recipe k uses card k as material and unlocks after 5 x (k + 1) duels.
#include "data/catalogue.h"
#include "data/player_data.h"

#include <array>
#include <cstdint>
#include <string>

namespace kolmar {

struct Recipe {
    int result;          // the card made
    std::int32_t duels;  // duels played before it is offered
    int material;        // the card used up
    std::int32_t needed; // copies of the material used up
};
inline constexpr int kRecipeCount = 24;
const std::array<Recipe, kRecipeCount>& Recipes();

// Recipes 0..n-1 are offered after this many duels.
int UnlockedRecipeCount(std::int32_t duels);

// The information label of recipe k: the result card's text and the material.
std::string RecipeText(const Catalogue& cat, const tmy& my, int k);
// "<material>の所持：<count>枚".
std::string MaterialLine(const Catalogue& cat, const tmy& my, int k);

struct Synthesis {
    enum class Outcome { NoRecipe, NotEnoughMaterial, Made };
    Outcome outcome = Outcome::NoRecipe;
    std::string message;  // the message box text of a synthesis
};

// Carries out recipe k (if the duels played unlock it) with the material copies outside the deck. The result
// count rises by one up to 99 (a higher count stays); the material is used up
// either way.
Synthesis Synthesise(tmy& my, const Catalogue& cat, int k);

}  // namespace kolmar

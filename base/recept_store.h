// The recipe table of the running program. Every change goes through the operations below,
// which keep each recipe's Id equal to its position.
#pragma once

#include "base/recept.h"

#include <cstdint>
#include <span>
#include <vector>

namespace timyanka::base {

inline constexpr int32_t kDefaultReceptCapacity = 100000;

enum class AppendStatus { Ok, Full };

class ReceptStore {
public:
    explicit ReceptStore(int32_t capacity = kDefaultReceptCapacity);

    int32_t Capacity() const { return capacity_; }
    int32_t ReceptCount() const { return static_cast<int32_t>(recepts_.size()); }
    bool IsFull() const { return ReceptCount() >= capacity_; }

    // The recipe with this Id; id must be below ReceptCount().
    const TRecept& Recept(int32_t id) const { return recepts_[static_cast<std::size_t>(id)]; }
    // All recipes in Id order (the enumeration).
    std::span<const TRecept> Recepts() const { return recepts_; }

    // No recipes, no marks.
    void ClearBase();

    // Puts a copy of the recipe's stored fields at position ReceptCount with the given mark.
    // A full table is reported and left unchanged.
    AppendStatus AppendRecept(const TRecept& recept, bool selected);
    AppendStatus AppendRecept(TRecept&& recept, bool selected);

    // Overwrites the stored fields of one recipe; its Id and mark stay.
    void ChangeRecept(int32_t id, const TRecept& recept);

    // Removes one recipe; those after it move up one place and take their new positions as
    // Id, each keeping its own mark.
    void DeleteRecept(int32_t id);

    // Puts a recipe back at position id (at most ReceptCount), with its own mark; those from
    // id on move down one place. A full table is reported and left unchanged.
    AppendStatus InsertRecept(int32_t id, TRecept&& recept);

    // Removes the recipes from position id to the end and hands them over, marks included.
    std::vector<TRecept> TakeFrom(int32_t id);

    // Exchanges the whole table with `other`, marks included; the Ids of both follow their
    // new positions. The caller guarantees the capacity.
    void SwapRecepts(std::vector<TRecept>& other);

    void SetSelected(int32_t id, bool selected);
    void ToggleSelected(int32_t id);
    void ClearMarks();

    // Replaces the whole table with recipes read from a file: Ids are set from the
    // positions and every mark is cleared. The caller guarantees the capacity.
    void ReplaceAll(std::vector<TRecept>&& recepts);

private:
    int32_t capacity_;
    std::vector<TRecept> recepts_;
};

} // namespace timyanka::base

// Deleting a recipe and taking the delete back in a full base, each with the list built
// afresh from the pickers as the window does after it: the cookbook's part of the commands
// (showing the list is Gui/ShowSpisok).
#include "bench/register.h"
#include "cookbook/cookbook.h"
#include "text/cp1251.h"

namespace timyanka::bench {
namespace {

cookbook::PickerTexts AllPickers() {
    return {text::Cp1251Literal(" Все"), text::Cp1251Literal(" ВСЕ"), text::Cp1251Literal(" Все"),
            text::Cp1251Literal(" Все")};
}

// `undo`: time the Undo of a delete; otherwise the delete itself. The other half runs untimed.
void DeleteOrUndo(benchmark::State& state, Workbench& wb, bool undo) {
    Corpus& data = wb.Data(SizeOf(state));
    cookbook::Cookbook book(data.Size());
    if (book.Load(data.BasePath()).status != base::LoadStatus::Ok) {
        state.SkipWithError("cannot load the base");
        return;
    }
    book.Filters().Class = -1;
    const cookbook::PickerTexts pickers = AllPickers();
    const int32_t middle = data.Size() / 2;
    for (auto _ : state) {
        if (undo) {
            Untimed(state, [&] { book.DeleteRecept(middle); });
            book.Undo();
        } else {
            book.DeleteRecept(middle);
        }
        book.BuildSpisok(pickers);
        if (!undo) {
            Untimed(state, [&] { book.Undo(); });
        }
    }
    state.counters["listed"] = book.SpisokCount();
}

} // namespace

void RegisterCookbookBenchmarks(Workbench& wb) {
    AtBothSizes(benchmark::RegisterBenchmark("Cookbook/Delete", DeleteOrUndo, std::ref(wb), false));
    AtBothSizes(
        benchmark::RegisterBenchmark("Cookbook/UndoDelete", DeleteOrUndo, std::ref(wb), true));
}

} // namespace timyanka::bench

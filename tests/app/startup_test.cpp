/*
 * Checks what Start does with the fixture's bench flag files and base, and with each of them
 * missing or broken. Each test alters files in the fixture's directory before calling Start,
 * because Start reads them. It then checks the returned status, the messages shown, the grid's
 * rows and headers, the memos, the pickers and the filter values.
 */
#include "app_fixture.h"

#include <QStatusBar>

#include <filesystem>

namespace timyanka::testing {
namespace {

using app::StartStatus;

// Reads the list status label straight from the window, by its object name.
QString StatusText(app::TFGlobal& w) {
    return w.findChild<QLabel*>(QStringLiteral("StatusSpisok"))->text();
}

TEST_F(MainWindowTest, StartListsTheWholeBaseAndShowsItsFirstRecipe) {
    ASSERT_EQ(Start(), StartStatus::Ok);
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_EQ(Book().BaseFileName(), "BaseRecept.tmk");
    // BenchRecepts is the base the fixture writes, so its size is the expected row count.
    const int count = static_cast<int>(BenchRecepts().size());
    ASSERT_EQ(Rows(), count);
    // Column 0 numbers rows from 1 and column 2 shows the Id, which equals the row in the unsorted
    // full list: row 3 shows 4 and 3.
    for (int row = 0; row < count; ++row) {
        EXPECT_EQ(Cell(row, 0), QString::number(row + 1));
        EXPECT_EQ(Cell(row, 2), QString::number(row));
    }
    EXPECT_EQ(Cell(0, 1), Q("Борщ"));
    EXPECT_EQ(StatusText(Window()), Q("В базе 8 рецептов! Отсортировано 8 рецептов!"));
    EXPECT_EQ(Grid()->currentIndex().row(), 0);
    EXPECT_EQ(MemoText("MemoRecept"), Q("Сварить.\nПодать со сметаной."));
    EXPECT_EQ(MemoText("MemoIngridient"), Q("свёкла\nкапуста"));
    EXPECT_EQ(LabelText("LNation"), Q("Кухня:  Украинская"));
    EXPECT_EQ(Picker("CClass")->currentText(), Q(" ВСЕ"));
    EXPECT_EQ(Picker("CNational")->currentText(), Q(" Все"));
    EXPECT_EQ(Picker("COsoboe")->currentText(), Q(" Все"));
    // The sub-class picker stays hidden while all classes are chosen.
    EXPECT_TRUE(Hidden("C1Ur"));
    // With every picker on its all entry, Class is -1 and the other filters are 0.
    EXPECT_EQ(Book().Filters().Class, -1);
    EXPECT_EQ(Book().Filters().National, 0);
    EXPECT_EQ(Book().Filters().PodClass, 0);
    EXPECT_EQ(Book().Filters().Osoboe, 0);
}

TEST_F(MainWindowTest, PickersListTheirNamesInRussianOrderWithPseudoEntriesFirst) {
    ASSERT_EQ(Start(), StartStatus::Ok);
    auto items = [&](const char* name) {
        QStringList out;
        QComboBox* box = Picker(name);
        for (int i = 0; i < box->count(); ++i) {
            out << box->itemText(i);
        }
        return out;
    };
    // Pseudo entries start with a blank and come first; both Русская entries are kept, not merged.
    EXPECT_EQ(items("CNational"), (QStringList{Q(" Все"), Q("Итальянская"), Q("Русская"),
                                               Q("Русская"), Q("Украинская")}));
    EXPECT_EQ(items("COsoboe"), (QStringList{Q(" Все"), Q("Детское"), Q("Нет"), Q("Постное")}));
    const QStringList classes = items("CClass");
    // Three pseudo entries, then the classes, with СУПЫ last.
    ASSERT_EQ(classes.size(), 18);
    EXPECT_EQ(classes.mid(0, 5), (QStringList{Q(" ВСЕ"), Q(" ДРУГОЙ"), Q(" РЕКОМЕНДАЦИИ"),
                                              Q("БЛЮДА ИЗ КРУП"), Q("БУТЕРБРОДЫ")}));
    EXPECT_EQ(classes.last(), Q("СУПЫ"));
    // The hidden sub-class picker holds the first class's sub-classes.
    EXPECT_EQ(items("C1Ur"), (QStringList{Q(" Все"), Q(" Другие"), Q("Второй"), Q("Первый")}));
}

TEST_F(MainWindowTest, StartWithoutTheBaseShowsOneMessageAndAnEmptyList) {
    // Only the base is removed; the flag files stay, so Start still returns Ok.
    std::filesystem::remove(File("BaseRecept.tmk"));
    ASSERT_EQ(Start(), StartStatus::Ok);
    EXPECT_EQ(Messages(), QStringList{Q("Файл не удается открыть! :(")});
    // An empty base still leaves one blank row, and the headers remain.
    EXPECT_EQ(Rows(), 1);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(Cell(0, column), QString());
    }
    const QAbstractItemModel* m = Grid()->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), Q("№"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), Q("Название"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), Q("id"));
    EXPECT_EQ(MemoText("MemoRecept"), QString());
    EXPECT_EQ(MemoText("MemoIngridient"), QString());
    EXPECT_EQ(StatusText(Window()), Q("В базе 0 рецептов! Отсортировано 0 рецептов!"));
}

TEST_F(MainWindowTest, AMissingFlagsFileEndsTheStartBeforeTheBaseIsRead) {
    // Removing Garnish.txt makes Start stop with FlagsMissing before the base is read.
    std::filesystem::remove(dir_.path() / "flags" / "Garnish.txt");
    EXPECT_EQ(Start(), StartStatus::FlagsMissing);
    EXPECT_EQ(Messages(), QStringList{Q("Файл не удается открыть! :(")});
    EXPECT_EQ(Book().ReceptCount(), 0);
    EXPECT_EQ(Window().Classes().Classes[12].PodCount, 0); // sauce.txt, after Garnish.txt
}

TEST_F(MainWindowTest, ABadCodeFieldShowsItsMessageAndOpensWithWhatWasRead) {
    // Only special.txt is replaced; the code field of its third line is not an integer.
    WriteFlags({{"special.txt", "    0  Все\n    1 Нет\n   x2 Постное"}});
    EXPECT_EQ(Start(), StartStatus::FlagsBroken);
    // The message quotes the code field with its leading blanks.
    EXPECT_EQ(Messages(), QStringList{Q("'   x2' не является целым числом")});
    EXPECT_EQ(Book().ReceptCount(), 0);
    // Pickers filled before the broken line keep their entries: five nationalities and the two
    // specials before x2; no class was read, and neither was the base.
    EXPECT_EQ(Picker("CNational")->count(), 5);
    EXPECT_EQ(Picker("COsoboe")->count(), 2);
    EXPECT_EQ(Picker("CClass")->count(), 0);
}

TEST_F(MainWindowTest, ABrokenBaseShowsTheLoadMessageAndAnEmptyList) {
    // A short byte string that the loader reports as Malformed; Start still returns Ok, and the
    // message is built by LoadMessage from the store's capacity.
    WriteBytes(File("BaseRecept.tmk"), std::string("\x05\x00\x00\x00\x01", 5));
    ASSERT_EQ(Start(), StartStatus::Ok);
    EXPECT_EQ(Messages(), QStringList{QString::fromStdString(
                              base::LoadMessage(base::LoadStatus::Malformed, Book().Capacity()))});
    EXPECT_EQ(Book().ReceptCount(), 0);
    EXPECT_EQ(Rows(), 1);
}

} // namespace
} // namespace timyanka::testing

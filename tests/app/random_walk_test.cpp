// A long random walk through the main window: thousands of commands chosen from a fixed seed
// (pickers, searches, marks, sorts, editing with scripted dialogs, new base, open, merge,
// saves, undo and redo from the menu and the keyboard), with the window's promises checked
// after every step. The seed is printed; set TIMYANKA_WALK_SEED (and TIMYANKA_WALK_STEPS) to
// replay a failure.
#include "app_fixture.h"

#include "cookbook/spisok_builder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace timyanka::testing {
namespace {

using platform::testing::CallKind;

uint64_t FromEnv(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

// Words the walk types: some occur in the bases, some in another case, some nowhere.
const char* const kWords[] = {"борщ",   "БОРЩ",    "салат", "Оливье",  "квас", "сыр",  "ёж",
                              "свёкла", "сварить", "ешьте", "пицца",   "уха",  "рис",  "подать",
                              "а",      "щи",      "ЩИ",    "трюфель", "со",   "Совет"};

class RandomWalkTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        std::filesystem::create_directories(dir_.path() / "saved");
        std::vector<base::TRecept> other = BenchRecepts();
        other.resize(4);
        for (base::TRecept& r : other) {
            r.Name = text::AnsiLowerCase(r.Name); // the same names in another case
        }
        other.push_back(MakeRecept("Щи", 4, 1, 2, 1));
        other.push_back(MakeRecept("Уха", 4, 1, 3, 2));
        other.push_back(MakeRecept("Рис с овощами", 10, 3, 2, 2));
        for (std::size_t i = 0; i < other.size(); ++i) {
            other[i].Id = static_cast<int32_t>(i);
        }
        WriteBase(File("other.tmk"), other);
        WriteBytes(File("broken.tmk"), base::SerializeBase(other).substr(0, 40));
        ASSERT_EQ(Start(), app::StartStatus::Ok);
        // Shown and active, so that the keys of the menu's shortcuts reach their actions.
        Window().show();
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        images_.assign(1, Image());
        cleanImage_ = Image();
    }

    // What each command of the walk is to the history.
    enum class Kind {
        Other,     // at most one step of its own, or none
        WholeBase, // may record a whole-base step, which drops an older one
        Undo,
        Redo,
    };

    std::size_t Pick(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }
    bool Coin() { return Pick(2) == 0; }
    const char* Word() { return kWords[Pick(std::size(kWords))]; }

    std::size_t Shown(CallKind kind) const { return platform_.CallsOf(kind).size(); }

    // Files for the next open or merge: the shipped base, another, a broken and a missing one.
    QString SomeBaseFile() {
        const char* names[] = {"BaseRecept.tmk", "other.tmk", "broken.tmk", "missing.tmk"};
        return QString::fromStdString(File(names[Pick(std::size(names))]));
    }
    void QueueOpen() {
        if (openQueued_ == Shown(CallKind::OpenFile)) {
            platform_.QueueOpenFile(Pick(6) == 0 ? std::nullopt
                                                 : std::optional<QString>(SomeBaseFile()));
            ++openQueued_;
        }
    }
    // Saves go to a folder of their own, so the fixtures stay as they were. The answer for
    // the next save dialog: a new one, or the one still waiting (a save of the marked recipes
    // with none marked shows no dialog).
    std::string QueueSave() {
        const std::string path =
            (dir_.path() / "saved" / ("s" + std::to_string(Pick(3)) + ".tmk")).string();
        if (saveQueued_ == Shown(CallKind::SaveFile)) {
            platform_.QueueSaveFile(QString::fromStdString(path));
            ++saveQueued_;
            saveWaiting_ = path;
        }
        return saveWaiting_;
    }

    // Whatever dialog comes next, the user does something sensible in it.
    void QueueUser() {
        if (modalQueued_ != Shown(CallKind::Modal)) {
            return;
        }
        ++modalQueued_;
        platform_.QueueModal([this](QDialog& d) {
            if (d.objectName() == Q("FYesNo")) {
                d.findChild<QPushButton*>(Coin() ? Q("Button1") : Q("Button2"))->click();
            } else if (d.objectName() == Q("FAddRecept") || d.objectName() == Q("FRedRecept")) {
                FillEditor(d);
            }
            return d.result();
        });
    }

    void FillEditor(QDialog& d) {
        if (Pick(4) != 0) {
            std::string name = std::string(Word()) + " " + std::to_string(Pick(40));
            if (Pick(8) == 0) {
                name = Pick(2) == 0 ? "" : "Борщ"; // empty, or a name that may exist already
            }
            d.findChild<QLineEdit*>(Q("EditName"))->setText(QString::fromUtf8(name));
        }
        for (const char* box : {"CClass", "CNational", "C1Ur", "COsoboe"}) {
            QComboBox* c = d.findChild<QComboBox*>(Q(box));
            if (c != nullptr && c->count() > 0 && Coin()) {
                // The user walks the entries with the keys: to the first, then down.
                QTest::keyClick(c, Qt::Key_Home);
                for (std::size_t k = Pick(static_cast<std::size_t>(c->count())); k > 0; --k) {
                    QTest::keyClick(c, Qt::Key_Down);
                }
            }
        }
        QString lines;
        for (std::size_t k = Pick(4); k > 0; --k) {
            lines += QString::fromUtf8(Word()) + (Coin() ? Q("\n") : Q(" "));
        }
        d.findChild<QPlainTextEdit*>(Q("MemoIngridient"))->setPlainText(lines);
        d.findChild<QPlainTextEdit*>(Q("MemoRecept"))->setPlainText(lines + Q("Готово."));
        d.findChild<QPushButton*>(Pick(5) == 0 ? Q("BitBtnNO") : Q("BitBtnOK"))->click();
    }

    void ChooseAny(const char* picker) {
        QComboBox* box = Picker(picker);
        if (box->count() == 0) {
            return;
        }
        // Half the time back to the first entry (" Все"), or the list is nearly always empty.
        const int i = Coin() ? 0 : static_cast<int>(Pick(static_cast<std::size_t>(box->count())));
        const QString text = box->itemText(i);
        int occurrence = 0;
        for (int k = 0; k < i; ++k) {
            occurrence += box->itemText(k) == text ? 1 : 0;
        }
        Choose(picker, text.toUtf8().constData(), occurrence);
    }

    void Search() {
        for (int k = 1; k <= 5; ++k) {
            Find<QLineEdit>(("EPoisk" + std::to_string(k)).c_str())
                ->setText(Pick(3) == 0 ? QString::fromUtf8(Word()) : QString());
            Find<QCheckBox>(("CheckPoisk" + std::to_string(k)).c_str())->setChecked(Coin());
        }
        for (const char* box : {"CheckName", "CheckIngr", "CheckText", "CheckFlags"}) {
            Find<QCheckBox>(box)->setChecked(Coin());
        }
        Find<QPushButton>("ButtonPoisk")->click();
    }

    // A saved file must read back as exactly the recipes that were meant to go into it; a
    // save that did not report success must leave the file as it was.
    void ExpectSaved(const std::string& path, std::span<const base::TRecept> meant,
                     const std::optional<std::string>& before, qsizetype messagesBefore) {
        if (!Reported(path, messagesBefore)) {
            EXPECT_EQ(Existing(path), before) << path;
            return;
        }
        std::vector<base::TRecept> back;
        ASSERT_EQ(base::ReadBaseFile(path, base::kDefaultReceptCapacity, back).status,
                  base::LoadStatus::Ok)
            << path;
        EXPECT_EQ(base::SerializeBase(back), base::SerializeBase(meant)) << path;
        EXPECT_EQ(ReadBytes(path), base::SerializeBase(meant)) << path;
        ++saves_;
    }

    // Whether the last message reports this file saved.
    bool Reported(const std::string& path, qsizetype messagesBefore) const {
        const QStringList messages = Messages();
        return messages.size() > messagesBefore &&
               messages.back() == Q("База рецептов сохранена:  ") + QString::fromStdString(path);
    }

    // A save of the whole base is the history's clean point: the base is not modified, and
    // stays so exactly as long as the base is the saved one again.
    void ExpectClean(bool saved) {
        if (saved) {
            EXPECT_FALSE(Book().Modified());
            cleanImage_ = Image();
        }
    }

    static std::optional<std::string> Existing(const std::string& path) {
        if (!std::filesystem::exists(path)) {
            return std::nullopt;
        }
        return ReadBytes(path);
    }

    std::vector<base::TRecept> Marked() {
        std::vector<base::TRecept> out;
        for (const base::TRecept& r : Book().Store().Recepts()) {
            if (r.Selected != 0) {
                out.push_back(r);
            }
        }
        return out;
    }

    // What a save of the whole base would write.
    std::string Image() { return base::SerializeBase(Book().Store().Recepts()); }

    // Undo or Redo, from the menu (sometimes after a click into a search field) or with the
    // keys pressed on the grid.
    void UndoOrRedo(bool undo) {
        if (Coin()) {
            if (Coin()) {
                QLineEdit* field = Find<QLineEdit>("EPoisk1");
                QTest::mouseClick(field, Qt::LeftButton);
                EXPECT_EQ(QApplication::focusWidget(), field);
            }
            Trigger(undo ? "MainMenu_Undo" : "MainMenu_Redo");
        } else if (undo) {
            QTest::keyClick(Grid(), Qt::Key_Backspace, Qt::AltModifier);
        } else {
            QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
        }
    }

    Kind Step() {
        const qsizetype messages = Messages().size();
        switch (Pick(27)) {
        case 0:
            ChooseAny("CNational");
            break;
        case 1:
            ChooseAny("CClass");
            break;
        case 2:
            ChooseAny("C1Ur");
            break;
        case 3:
            ChooseAny("COsoboe");
            break;
        case 4:
        case 5:
            Search();
            break;
        case 6:
            if (Rows() > 0) {
                MoveTo(static_cast<int>(Pick(static_cast<std::size_t>(Rows()))));
            }
            break;
        case 7:
            Find<QPushButton>("ButtonSelect")->click();
            break;
        case 8:
            Trigger("MainMenu_Select");
            break;
        case 9:
            Trigger("N14");
            break;
        case 10:
            Trigger("MainMenu_Sort");
            break;
        case 11:
            Trigger("N16");
            break;
        case 12:
        case 13:
            QueueUser();
            Trigger("MainMenu_AddRecept");
            break;
        case 14:
            QueueUser();
            Trigger("MainMenu_EditRecept");
            break;
        case 15:
            QueueUser();
            Trigger("MainMenu_DelRecept");
            break;
        case 16:
            if (Pick(4) == 0) {
                Trigger("MainMenu_NewBase");
                return Kind::WholeBase;
            }
            break;
        case 17:
            QueueOpen();
            Trigger("MainMenu_Open");
            return Kind::WholeBase;
        case 18:
            QueueOpen();
            Trigger("MainMenu_AddBase");
            break;
        case 19: {
            const std::string path = QueueSave();
            const std::optional<std::string> before = Existing(path);
            Trigger("MainMenu_SaveAs");
            ExpectSaved(path, Book().Store().Recepts(), before, messages);
            ExpectClean(Reported(path, messages));
            break;
        }
        case 20: {
            const std::string path = QueueSave();
            const std::vector<base::TRecept> marked = Marked();
            const std::optional<std::string> before = Existing(path);
            Trigger("MainMenu_SaveSelect");
            ExpectSaved(path, marked, before, messages);
            break;
        }
        case 21: {
            // Save writes wherever the base came from; keep the fixtures for later opens.
            const std::string target = Book().BaseFileName();
            if (target.find("saved") != std::string::npos) {
                const std::optional<std::string> before = Existing(target);
                Trigger("MainMenu_Save");
                ExpectSaved(target, Book().Store().Recepts(), before, messages);
                ExpectClean(Reported(target, messages));
            }
            break;
        }
        case 22:
        case 23:
        case 24:
            UndoOrRedo(true);
            return Kind::Undo;
        case 25:
        case 26:
            UndoOrRedo(false);
            return Kind::Redo;
        }
        return Kind::Other;
    }

    void ExpectPromisesKept(int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const cookbook::Cookbook& s = Book();
        const int32_t count = s.ReceptCount();
        for (int32_t i = 0; i < count; ++i) {
            ASSERT_EQ(s.Recept(i).Id, i);
        }
        for (int32_t id : s.Spisok()) {
            ASSERT_GE(id, 0);
            ASSERT_LT(id, count);
        }
        if (s.SpisokCount() > 0) {
            ASSERT_GE(s.CurrentRecept(), 0);
            ASSERT_LT(s.CurrentRecept(), count);
        }
        ASSERT_EQ(Rows(), std::max(1, s.SpisokCount()));
        for (int32_t row = 0; row < s.SpisokCount(); ++row) {
            ASSERT_EQ(Cell(row, 2), QString::number(s.Spisok()[static_cast<std::size_t>(row)]));
        }
        ASSERT_EQ(LabelText("StatusSpisok"),
                  Q("В базе ") + QString::number(count) + Q(" рецептов! Отсортировано ") +
                      QString::number(s.SpisokCount()) + Q(" рецептов!"));
    }

    // The menu's Undo and Redo show the history as it is: enabled exactly when there is a
    // step to take, captioned with that step.
    void ExpectHistoryShown(int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const QAction* undo = Find<QAction>("MainMenu_Undo");
        const QAction* redo = Find<QAction>("MainMenu_Redo");
        ASSERT_EQ(undo->isEnabled(), Book().CanUndo());
        ASSERT_EQ(redo->isEnabled(), Book().CanRedo());
        ASSERT_EQ(undo->text(), Caption("Отменить", Book().UndoTitle()));
        ASSERT_EQ(redo->text(), Caption("Повторить", Book().RedoTitle()));
    }

    static QString Caption(const char* verb, const std::string& title) {
        return title.empty() ? Q(verb) : Q(verb) + Q(": ") + QString::fromStdString(title);
    }

    // Where the history stood before a command.
    struct Before {
        std::size_t position;
        std::size_t size;
        bool canUndo;
        bool canRedo;
        std::vector<int32_t> spisok;
    };
    Before HistoryNow() {
        const cookbook::History& h = Book().Changes();
        return {h.Position(), h.Size(), Book().CanUndo(), Book().CanRedo(), Book().Spisok()};
    }

    // The history's promise: each position stands for one base, and an undo or redo brings
    // back exactly the base of the position it reaches. images_[p] is what a save wrote at
    // position p, once the walk has seen it since the last whole-base command (which may
    // drop older steps and shift the positions).
    void ExpectHistoryKept(Kind kind, const Before& before, int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const cookbook::History& h = Book().Changes();
        const std::string image = Image();
        if (!Book().Modified()) {
            ASSERT_EQ(image, cleanImage_) << "not modified, yet not the saved base";
        }
        switch (kind) {
        case Kind::Undo:
        case Kind::Redo: {
            const bool undo = kind == Kind::Undo;
            const bool could = undo ? before.canUndo : before.canRedo;
            ASSERT_EQ(h.Size(), before.size);
            if (!could) {
                // A disabled item does nothing, and the list stays as it was.
                ASSERT_EQ(h.Position(), before.position);
                ASSERT_TRUE(images_[h.Position()].has_value());
                ASSERT_EQ(image, *images_[h.Position()]);
                ASSERT_EQ(Book().Spisok(), before.spisok);
                return;
            }
            ASSERT_EQ(h.Position(), undo ? before.position - 1 : before.position + 1);
            std::optional<std::string>& known = images_[h.Position()];
            if (known) {
                ASSERT_EQ(image, *known)
                    << (undo ? "undo" : "redo") << " to position " << h.Position();
                ++checkedMoves_;
            } else {
                known = image;
            }
            // The list is built afresh from the pickers and the grid has the focus.
            ASSERT_EQ(Book().Spisok(),
                      cookbook::BuildSpisok(Book().Store().Recepts(), Book().Filters(),
                                            Window().CurrentPickerTexts()));
            if (Book().SpisokCount() > 0) {
                ASSERT_EQ(Book().CurrentRecept(), Book().Spisok()[0]);
                ASSERT_EQ(Grid()->currentIndex().row(), 0);
            }
            ASSERT_EQ(QApplication::focusWidget(), Grid());
            ++moves_;
            return;
        }
        case Kind::WholeBase:
            images_.assign(h.Size() + 1, std::nullopt);
            images_[h.Position()] = image;
            return;
        case Kind::Other:
            if (h.Position() == before.position) {
                // No step: the base a save writes is the one of this position still.
                ASSERT_EQ(h.Size(), before.size);
                ASSERT_TRUE(images_[h.Position()].has_value());
                ASSERT_EQ(image, *images_[h.Position()]);
            } else {
                // One step on top; the undone steps are gone.
                ASSERT_EQ(h.Position(), before.position + 1);
                ASSERT_EQ(h.Size(), h.Position());
                images_.resize(before.position + 1);
                images_.push_back(image);
            }
            return;
        }
    }

    std::mt19937_64 rng_;
    std::size_t openQueued_ = 0;
    std::size_t saveQueued_ = 0;
    std::string saveWaiting_; // the path the queued save dialog answers
    std::size_t modalQueued_ = 0;
    int saves_ = 0;
    int moves_ = 0;        // undos and redos that took a step
    int checkedMoves_ = 0; // those that reached a position whose base the walk knew
    std::vector<std::optional<std::string>> images_;
    std::string cleanImage_; // what the last save of the whole base wrote, or the start's
    int nonEmpty_ = 0;
    int32_t maxCount_ = 0;
};

TEST_F(RandomWalkTest, EveryStepKeepsTheWindowsPromises) {
    const uint64_t seed = FromEnv("TIMYANKA_WALK_SEED", 20261211);
    const int steps = static_cast<int>(FromEnv("TIMYANKA_WALK_STEPS", 3000));
    std::printf("random walk: seed %llu, %d steps (TIMYANKA_WALK_SEED=%llu to replay)\n",
                static_cast<unsigned long long>(seed), steps,
                static_cast<unsigned long long>(seed));
    RecordProperty("seed", std::to_string(seed));
    rng_.seed(seed);
    for (int step = 0; step < steps; ++step) {
        const Before before = HistoryNow();
        const Kind kind = Step();
        nonEmpty_ += Book().SpisokCount() > 0 ? 1 : 0;
        maxCount_ = std::max(maxCount_, Book().ReceptCount());
        ExpectPromisesKept(step);
        if (!HasFatalFailure()) {
            ExpectHistoryShown(step);
        }
        if (!HasFatalFailure()) {
            ExpectHistoryKept(kind, before, step);
        }
        if (HasFatalFailure() || HasNonfatalFailure()) {
            ADD_FAILURE() << "the walk broke a promise at step " << step << " (seed " << seed
                          << ")";
            return;
        }
    }
    std::printf("walk stats: nonempty %d max %d recipes %d listed %d modals %zu saves %d "
                "messages %lld undo/redo %d checked %d\n",
                nonEmpty_, maxCount_, Book().ReceptCount(), Book().SpisokCount(),
                platform_.CallsOf(CallKind::Modal).size(), saves_,
                static_cast<long long>(Messages().size()), moves_, checkedMoves_);
    // The walk must have reached the interesting places, or it proves little.
    EXPECT_GT(platform_.CallsOf(CallKind::Modal).size(), 100u);
    EXPECT_GT(saves_, 50);
    EXPECT_GT(moves_, 200);
    EXPECT_GT(checkedMoves_, 100);
}

} // namespace
} // namespace timyanka::testing

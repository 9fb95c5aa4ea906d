// tmk import-web: the recipes of saved web pages (schema.org Recipe in JSON-LD or
// microdata), printed as export prints a base, or added to a base as merge adds them.
#include "base/base_file.h"
#include "base/merge.h"
#include "base/recept_store.h"
#include "tools/tmk/base_input.h"
#include "tools/tmk/command.h"
#include "tools/tmk/flags_input.h"
#include "tools/tmk/help.h"
#include "tools/tmk/json_io.h"
#include "tools/tmk/output_file.h"
#include "tools/tmk/user_text.h"
#include "webimport/recipe_page.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace timyanka::tmk {

const Command& ImportWebCommand();

namespace {

constexpr std::string_view kStandardInput = "-";

constexpr OptionDef kOptions[] = {
    {.longName = "flags",
     .valueName = "ПАПКА",
     .help = "папка словарей (по умолчанию словари установленной программы)"},
    {.longName = "base",
     .valueName = "БАЗА",
     .help = "добавить найденные рецепты к базе БАЗА (вместе с -o)"},
    {.shortName = 'o',
     .longName = "output",
     .valueName = "ВЫХОД",
     .help = "записать итог в файл базы ВЫХОД (вместе с --base)"},
};

// A file opened for reading, closed when it goes.
class InputFile {
public:
    explicit InputFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; } // -1 when it could not be opened (errno says why)

private:
    int fd_;
};

enum class ReadStatus { Ok, TooLarge, Failed };

struct PageRead {
    ReadStatus status = ReadStatus::Ok;
    int error = 0;     // Failed: errno
    std::string bytes; // Ok: the whole page
};

// Reads to the end, but never more than one byte beyond `limit`: a page over the limit is
// refused without being read whole.
PageRead ReadLimited(int fd, std::size_t limit) {
    PageRead r;
    constexpr std::size_t kChunk = 64 * 1024;
    for (;;) {
        const std::size_t want = std::min(kChunk, limit + 1 - r.bytes.size());
        const std::size_t had = r.bytes.size();
        r.bytes.resize(had + want);
        const ssize_t got = ::read(fd, r.bytes.data() + had, want);
        if (got < 0) {
            r.bytes.resize(had);
            if (errno == EINTR) {
                continue;
            }
            r.status = ReadStatus::Failed;
            r.error = errno;
            r.bytes.clear();
            return r;
        }
        r.bytes.resize(had + static_cast<std::size_t>(got));
        if (got == 0) {
            return r;
        }
        if (r.bytes.size() > limit) {
            r.status = ReadStatus::TooLarge;
            r.bytes.clear();
            return r;
        }
    }
}

PageRead ReadPage(const std::string& page) {
    if (page == kStandardInput) {
        return ReadLimited(STDIN_FILENO, webimport::kMaxPageBytes);
    }
    const InputFile file(page);
    if (file.Get() < 0) {
        PageRead r;
        r.status = ReadStatus::Failed;
        r.error = errno;
        return r;
    }
    return ReadLimited(file.Get(), webimport::kMaxPageBytes);
}

// How messages name a page.
std::string PageLabel(const std::string& page) {
    return page == kStandardInput ? std::string("стандартный ввод") : page;
}

int UsageError(const Invocation& inv, std::string_view message) {
    PrintUsageError(ImportWebCommand(), message, inv.err);
    return kExitUsage;
}

// The recipes of every page, in page order, or false when a page could not be read; every
// page is tried so that all the faults are named at once.
bool ReadPages(std::span<const std::string> pages, const classification::Classification& vocabulary,
               std::vector<webimport::ImportedRecipe>& found, std::ostream& err) {
    bool allRead = true;
    for (const std::string& page : pages) {
        PageRead read = ReadPage(page);
        if (read.status == ReadStatus::Failed) {
            err << PageLabel(page)
                << ": страницу не удается прочитать: " << DescribeSystemError(read.error) << '\n';
            allRead = false;
            continue;
        }
        if (read.status == ReadStatus::TooLarge) {
            err << PageLabel(page) << ": "
                << webimport::PageMessage(webimport::PageStatus::TooLarge) << '\n';
            allRead = false;
            continue;
        }
        // A saved page has no address.
        webimport::PageResult result = webimport::ReadRecipePage(read.bytes, {}, vocabulary);
        if (result.status != webimport::PageStatus::Ok) {
            err << PageLabel(page) << ": " << webimport::PageMessage(result.status) << '\n';
            allRead = allRead && result.status == webimport::PageStatus::NoRecipe;
            continue;
        }
        for (webimport::ImportedRecipe& r : result.recipes) {
            found.push_back(std::move(r));
        }
    }
    return allRead;
}

int RunImportWeb(const Invocation& inv) {
    const std::string* basePath = inv.args.Value("base");
    const std::string* outPath = inv.args.Value("output");
    if (outPath != nullptr && basePath == nullptr) {
        return UsageError(inv, "-o ВЫХОД указывается только вместе с --base БАЗА");
    }
    if (basePath != nullptr && outPath == nullptr) {
        return UsageError(inv, "--base БАЗА указывается только вместе с -o ВЫХОД");
    }
    const std::vector<std::string>& pages = inv.args.positionals;
    if (std::count(pages.begin(), pages.end(), kStandardInput) > 1) {
        return UsageError(inv, "стандартный ввод («-») указан больше одного раза");
    }

    const std::string* flagsOption = inv.args.Value("flags");
    const std::string flags = flagsOption != nullptr ? *flagsOption : InstalledFlagsFolder();
    classification::Classification vocabulary;
    if (!LoadFlagsForCommand(flags, vocabulary, inv.err)) {
        return kExitFailure;
    }

    base::ReceptStore store;
    if (basePath != nullptr) {
        const base::LoadResult loaded = base::LoadBase(store, *basePath);
        if (loaded.status != base::LoadStatus::Ok) {
            inv.err << DescribeLoadFailure(*basePath, loaded);
            return kExitFailure;
        }
    }

    std::vector<webimport::ImportedRecipe> found;
    if (!ReadPages(pages, vocabulary, found, inv.err)) {
        return kExitFailure;
    }
    if (found.empty()) {
        return kExitFailure;
    }

    std::vector<base::TRecept> recepts;
    int64_t changed = 0;
    for (webimport::ImportedRecipe& r : found) {
        changed += int64_t{r.replaced} + r.dropped;
        recepts.push_back(std::move(r.recept));
        recepts.back().Id = static_cast<int32_t>(recepts.size() - 1);
    }
    if (changed != 0) {
        inv.err << "Заменено или пропущено знаков, которых нет в Windows-1251: " << changed << '\n';
    }

    if (basePath == nullptr) {
        inv.out << ReceptsToJsonText(recepts);
        return kExitOk;
    }
    // Marks are never saved, so marking the added recipes could change nothing in the file.
    const base::MergeResult merged = base::MergeRecepts(store, recepts, false);
    if (!SaveBaseFile(*outPath, store.Recepts(), inv.err)) {
        return kExitFailure;
    }
    inv.out << base::MergeAddedMessage(merged.added) << '\n';
    if (merged.tableFull) {
        inv.err << base::MergeFullMessage() << '\n';
    }
    return kExitOk;
}

static_assert(webimport::kMaxPageBytes == 10 * 1024 * 1024, "the help below names the limit");

constexpr Command kImportWeb{
    .name = "import-web",
    .summary = "найти рецепты на сохраненных веб-страницах",
    .usage = "[--flags ПАПКА] [--base БАЗА -o ВЫХОД] СТРАНИЦА...",
    .description =
        "Находит рецепты (schema.org Recipe в блоках JSON-LD и в микроразметке) на\n"
        "сохраненных веб-страницах СТРАНИЦА (HTML или документ JSON-LD в UTF-8; «-» —\n"
        "стандартный ввод) и выводит их все, в порядке страниц, массивом JSON в том же\n"
        "виде, что export; Id считаются от 0 в порядке вывода. Кухня, класс и подкласс\n"
        "сопоставляются со словарями папки ПАПКА (по умолчанию словарями установленной\n"
        "программы); что не сопоставилось, получает то же, что рецепт в окне добавления\n"
        "рецепта, пока его не изменили. Знаки, которых нет в Windows-1251, заменяются\n"
        "похожими или пропускаются; сколько их было, выводится строкой в поток ошибок.\n"
        "Страница больше 10 МБ (10485760 байт) не читается.\n"
        "\n"
        "С --base и -o вместо JSON записывается файл базы ВЫХОД: рецепты БАЗЫ, а за\n"
        "ними найденные рецепты, как их добавляет merge: только те, названий которых\n"
        "в базе (вместе с уже добавленными) нет без различия больших и малых букв.\n"
        "ВЫХОД записывается так же надежно, как сохраняет программа, и выводится\n"
        "сообщение программы с числом добавленных рецептов. ВЫХОД может быть самой\n"
        "БАЗОЙ; заменяемый файл остается рядом под тем же именем с добавкой .bak.\n"
        "\n"
        "Страница без рецепта называется в сообщении, остальные страницы читаются.\n"
        "Код завершения: 0 — найден хотя бы один рецепт; 1 — не найдено ни одного\n"
        "рецепта или не читается страница, БАЗА или словари (тогда ничего не выводится\n"
        "и не записывается), или не удается записать ВЫХОД; 2 — неверная командная\n"
        "строка.\n",
    .options = kOptions,
    .minPositionals = 1,
    .maxPositionals = std::numeric_limits<std::size_t>::max(),
    .run = RunImportWeb,
};

} // namespace

const Command& ImportWebCommand() {
    return kImportWeb;
}

} // namespace timyanka::tmk

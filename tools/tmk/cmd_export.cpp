// tmk export: the whole base as JSON, for reading and editing outside the program, or as
// schema.org recipes for other programs.
#include "tools/tmk/base_input.h"
#include "tools/tmk/command.h"
#include "tools/tmk/flags_input.h"
#include "tools/tmk/help.h"
#include "tools/tmk/json_io.h"
#include "tools/tmk/output_file.h"
#include "webimport/schema_export.h"

namespace timyanka::tmk {

const Command& ExportCommand();

namespace {

constexpr OptionDef kOptions[] = {
    {.shortName = 'o',
     .longName = "output",
     .valueName = "ВЫХОД",
     .help = "записать JSON в файл ВЫХОД вместо стандартного вывода"},
    {.longName = "schema-org",
     .valueName = {},
     .help = "выгрузить рецепты как schema.org Recipe (JSON-LD)"},
    {.longName = "flags",
     .valueName = "ПАПКА",
     .help = "папка словарей для --schema-org (по умолчанию установленные)"},
};

int RunExport(const Invocation& inv) {
    const bool schemaOrg = inv.args.Has("schema-org");
    const std::string* flagsOption = inv.args.Value("flags");
    if (flagsOption != nullptr && !schemaOrg) {
        PrintUsageError(ExportCommand(), "--flags ПАПКА указывается только вместе с --schema-org",
                        inv.err);
        return kExitUsage;
    }
    std::vector<base::TRecept> recepts;
    if (!ReadBaseForCommand(inv.args.positionals[0], recepts, inv.err)) {
        return kExitFailure;
    }
    std::string json;
    if (schemaOrg) {
        const std::string flags = flagsOption != nullptr ? *flagsOption : InstalledFlagsFolder();
        classification::Classification vocabulary;
        if (!LoadFlagsForCommand(flags, vocabulary, inv.err)) {
            return kExitFailure;
        }
        json = webimport::ExportSchemaOrg(recepts, vocabulary);
    } else {
        json = ReceptsToJsonText(recepts);
    }
    if (const std::string* path = inv.args.Value("output")) {
        return WriteOutputFile(*path, json, inv.err) ? kExitOk : kExitFailure;
    }
    inv.out << json;
    return kExitOk;
}

constexpr Command kExport{
    .name = "export",
    .summary = "выгрузить базу в JSON",
    .usage = "ФАЙЛ [--schema-org [--flags ПАПКА]] [-o ВЫХОД]",
    .description =
        "Выгружает всю базу ФАЙЛ в JSON (UTF-8, отступ в два пробела): массив рецептов\n"
        "в порядке базы, у каждого поля \"id\", \"national\", \"name\", \"ingredients\"\n"
        "(массив строк), \"text\" (массив строк), \"class\", \"podclass\", \"osoboe\".\n"
        "Такой JSON команда import превращает обратно в тот же файл базы.\n"
        "\n"
        "С --schema-org выгружает рецепты для других программ: массив JSON-LD\n"
        "с объектом schema.org Recipe на каждый рецепт, в порядке базы: название,\n"
        "ингредиенты, шаги приготовления, а кухня, категория (класс и подкласс)\n"
        "и особенность (keywords) — названиями из словарей папки ПАПКА (по умолчанию\n"
        "словарей установленной программы). Такой файл import-web читает обратно\n"
        "в те же рецепты.\n",
    .options = kOptions,
    .minPositionals = 1,
    .maxPositionals = 1,
    .run = RunExport,
};

} // namespace

const Command& ExportCommand() {
    return kExport;
}

} // namespace timyanka::tmk

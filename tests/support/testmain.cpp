#include "testmain.h"

#include "Common/Widgets/replaceimportedfile.h"
#include "Visualizers/LocationPathVis/tileserverconfig.h"

#include <QApplication>
#include <QByteArray>
#include <QtTest>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct Entry
{
    const char* name;
    TestMain::Factory factory;
};

// A function-local list: registrations run during static initialisation of
// the test files, in no fixed order relative to this file.
std::vector<Entry>& Entries()
{
    static std::vector<Entry> entries;
    return entries;
}

// The GL driver (Mesa's DRI module and what it loads) keeps allocations it
// never frees and is unloaded when the display closes; the leak checker
// then cannot name the module and the suppressions for it do not apply.
// Keeping those modules loaded to the end lets them.
int PinGlDriverModule(struct dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libgallium") || std::strstr(name, "libLLVM")))
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

int TestMain::Register(const char* className, Factory factory)
{
    Entries().push_back({className, factory});
    return static_cast<int>(Entries().size());
}

int main(int argc, char* argv[])
{
    // What QTEST_MAIN does for a widget test; engine tests run the same way.
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // No map of a test fetches from a real tile server or writes the user's
    // tile cache; map tests point their maps at a server on 127.0.0.1.
    TileServerConfig offline = TileServerConfig::Defaults();
    offline.baseUrl.clear();
    offline.diskCache = false;
    TileServerConfig::SetProcessOverride(offline);
    // As the program does at start-up: the question before a write over the
    // data's own file, answered by the tests through ModalSeam.
    ReplaceImportedFile::Install();

    const char* only = nullptr;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "-class") == 0 && i + 1 < argc) {
            only = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }
    args.push_back(nullptr);
    const int count = static_cast<int>(args.size()) - 1;

    int failed = 0;
    int ran = 0;
    for (const Entry& entry : Entries()) {
        if (only && std::strcmp(entry.name, only) != 0)
            continue;
        std::unique_ptr<QObject> test(entry.factory());
        failed += QTest::qExec(test.get(), count, args.data());
        ++ran;
    }
    dl_iterate_phdr(PinGlDriverModule, nullptr);
    if (ran == 0) {
        std::fprintf(stderr, "No test class named %s in this executable.\n", only ? only : "(any)");
        return 2;
    }
    return failed;
}

#include "testmain.h"

#include "Visualizers/LocationPathVis/tileserverconfig.h"

#include <QApplication>
#include <QByteArray>
#include <QtTest>
#include <cstdio>
#include <cstring>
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
    if (ran == 0) {
        std::fprintf(stderr, "No test class named %s in this executable.\n", only ? only : "(any)");
        return 2;
    }
    return failed;
}

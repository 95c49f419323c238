#ifndef TESTMAIN_H
#define TESTMAIN_H

#include <QObject>

// Test classes of one folder share one executable (one link instead of one
// per file). Each file registers its class with KELVORA_TEST_MAIN(Class) in
// place of QTEST_MAIN; the executable runs the class named by
// "-class <Class>" (CTest runs each class in a process of its own, as
// before), or every registered class in turn without it. Any other
// argument goes to QTest as usual (test functions, -v2, ...).
namespace TestMain {

using Factory = QObject* (*)();
int Register(const char* className, Factory factory);

} // namespace TestMain

#define KELVORA_TEST_MAIN(TestObject)                                                                \
    namespace {                                                                                      \
    const int kelvoraTestRegistration_##TestObject =                                                 \
        TestMain::Register(#TestObject, []() -> QObject* { return new TestObject; });                \
    }

#endif // TESTMAIN_H

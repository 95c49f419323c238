// Pattern database on arbitrary bytes: the start-up check either refuses the
// file with a message that names it, or accepts it, and then every pattern
// loads without a crash, a hang or an allocation sized by a damaged row:
// every template that loads holds values, exactly as many as it claims.
#include "DataMiningTools/TemplateMatcher/Data/collectionsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/patterndatabaseerror.h"
#include "DataMiningTools/TemplateMatcher/Data/patternsdataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatecollectiondataobject.h"
#include "DataMiningTools/TemplateMatcher/Data/signaltemplatedataobject.h"
#include "patterndatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <memory>
#include <unistd.h>

namespace {

// The SQL driver is a plugin, which needs an application object.
void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_patterndb";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)app;
}

QString DatabaseFile()
{
    static const QString file = [] {
        const QString root =
            QDir::temp().filePath(QStringLiteral("kelvora-fuzz-patterndb-%1").arg(static_cast<qint64>(getpid())));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root);
        const QString folder = PatternDatabaseFolder();
        QDir().mkpath(folder);
        return folder + QStringLiteral("pattern_db.sqlite");
    }();
    return file;
}

void CheckPatterns()
{
    std::unique_ptr<QList<PatternsDataObject*>> patterns(PatternsDataObject::GetAllPatterns());
    if (!patterns)
        return;
    for (PatternsDataObject* pattern : *patterns) {
        for (int c = 0; c < pattern->GetSignalCollectionCount(); ++c) {
            SignalTemplateCollectionDataObject* collection = pattern->GetSignalCollection(c);
            for (int s = 0; s < collection->GetSignalCount(); ++s) {
                const SignalTemplateDataObject* signal = collection->GetSignalAt(s);
                if (!signal || !signal->GetData() || signal->GetSignalLength() < 1)
                    __builtin_trap();
                double sum = 0.0; // every value is there to be read
                for (int i = 0; i < signal->GetSignalLength(); ++i)
                    sum += signal->GetData()[i];
                (void)sum;
            }
        }
    }
    qDeleteAll(*patterns);
    std::unique_ptr<QList<CollectionsDataObject*>> collections(CollectionsDataObject::GetAllCollections());
    if (collections)
        qDeleteAll(*collections);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnsureApplication();
    const QString file = DatabaseFile();
    QFile::remove(file + QStringLiteral("-journal"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            __builtin_trap();
        if (size && out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != qint64(size))
            __builtin_trap();
    }
    const QSqlError error = InitPatternDatabase();
    if (error.type() == QSqlError::NoError)
        CheckPatterns();
    else if (!error.text().contains(file))
        __builtin_trap();
    PatternDatabaseError::TakeSkipped();
    {
        QSqlDatabase db = QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    return 0;
}

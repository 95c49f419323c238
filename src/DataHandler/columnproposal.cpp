#include "columnproposal.h"

#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>
#include <tuple>

namespace {

// A column name as lower-case words: "GPS_Latitude" -> {"gps", "latitude"}.
QStringList NameWords(const QString& name)
{
    static const QRegularExpression separators(QStringLiteral("[\\s_\\-.]+"));
    return name.toLower().split(separators, Qt::SkipEmptyParts);
}

// A family of columns that fill every box of a chooser: the column for each
// box (-1 while missing) under one key, the rest of the names.
struct Family
{
    QString key;
    bool plain = false; // no words beyond the stem and the axis or coordinate
    QVector<int> columns;
    int firstColumn = -1;
};

void AddToFamily(QVector<Family>* families, const QString& key, bool plain, int slot, int column, int boxes)
{
    auto it = std::find_if(families->begin(), families->end(), [&](const Family& f) { return f.key == key; });
    if (it == families->end()) {
        families->append({key, plain, QVector<int>(boxes, -1), column});
        it = families->end() - 1;
    }
    if (it->columns[slot] < 0)
        it->columns[slot] = column;
}

// Whether a family's words say the preferred word, as a word of their own
// ("gps" in "GPS_Latitude") or as the initials of all of them ("dr" in
// "dead_reckoning_lat", which the "Dead Reckoning" operation writes).
bool FamilySays(const Family& family, const QString& preferred)
{
    if (preferred.isEmpty())
        return false;
    const QStringList words = family.key.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (words.contains(preferred))
        return true;
    QString initials;
    for (const QString& word : words)
        initials += word.front();
    return words.size() > 1 && initials == preferred;
}

// A family holding the preferred word first ("dynamic" for "Dynamic X Acc"),
// then the plain family (no further words), then the one that starts
// earliest in column order.
QVector<int> BestFamily(const QVector<Family>& families, const QString& preferred)
{
    const auto rank = [&](const Family& family) {
        const bool hasPreferred = FamilySays(family, preferred);
        return std::make_tuple(!hasPreferred, !family.plain, family.firstColumn);
    };
    const Family* best = nullptr;
    for (const Family& family : families) {
        if (family.columns.contains(-1))
            continue;
        if (!best || rank(family) < rank(*best))
            best = &family;
    }
    return best ? best->columns : QVector<int>();
}

// x, y and z of a sensor: "Acc_X", "acc x", "AccX", "Acc_X_Cor" (family
// "cor"), "Dynamic X Acc" (family "dynamic").
QVector<int> MatchAxes(const QStringList& names, const QStringList& stems, const QString& preferred)
{
    const QString axes = QStringLiteral("xyz");
    QVector<Family> families;
    for (int column = 0; column < names.size(); ++column) {
        QStringList words = NameWords(names[column]);
        for (int w = 0; w < words.size(); ++w) {
            int axis = -1;
            QString stem;
            for (const QString& s : stems) {
                if (words[w] == s && w + 1 < words.size() && words[w + 1].size() == 1 && axes.contains(words[w + 1])) {
                    axis = axes.indexOf(words[w + 1]);
                    words.removeAt(w + 1);
                } else if (words[w] == s && w > 0 && words[w - 1].size() == 1 && axes.contains(words[w - 1])) {
                    axis = axes.indexOf(words[w - 1]);
                    words.removeAt(w - 1);
                    --w;
                } else if (words[w].size() == s.size() + 1 && words[w].startsWith(s)
                           && axes.contains(words[w].back())) {
                    axis = axes.indexOf(words[w].back());
                }
                if (axis >= 0) {
                    stem = s;
                    break;
                }
            }
            if (axis < 0)
                continue;
            words.removeAt(w);
            const bool plain = words.isEmpty();
            // The stem stays in the key: "Acc_X" and "Accel_Y" are no family.
            words.prepend(stem);
            AddToFamily(&families, words.join(QLatin1Char('|')), plain, axis, column, 3);
            break;
        }
    }
    return BestFamily(families, preferred);
}

// Two columns named alike but for one word: "GPS_Latitude" / "GPS_Longitude".
QVector<int> MatchPair(const QStringList& names, const QStringList& first, const QStringList& second,
                       const QString& preferred)
{
    QVector<Family> families;
    for (int column = 0; column < names.size(); ++column) {
        QStringList words = NameWords(names[column]);
        for (int w = 0; w < words.size(); ++w) {
            const int slot = first.contains(words[w]) ? 0 : second.contains(words[w]) ? 1 : -1;
            if (slot < 0)
                continue;
            words.removeAt(w);
            AddToFamily(&families, words.join(QLatin1Char('|')), words.isEmpty(), slot, column, 2);
            break;
        }
    }
    return BestFamily(families, preferred);
}

// One column holding a word and none of the words that make it something
// else ("Heading Offset" is no heading); a name of that word alone first.
int MatchOne(const QStringList& names, const QString& word, const QStringList& excluded)
{
    int found = -1;
    for (int column = 0; column < names.size(); ++column) {
        const QStringList words = NameWords(names[column]);
        if (!words.contains(word))
            continue;
        if (std::any_of(words.begin(), words.end(), [&](const QString& w) { return excluded.contains(w); }))
            continue;
        if (words.size() == 1)
            return column;
        if (found < 0)
            found = column;
    }
    return found;
}

// The last column named exactly as one of the program's own columns (ids of
// DRAttributeName), compared as words; -1 when there is none. The last:
// where two such steps ran, the one whose column was added later.
int MatchLastProgramColumn(const QStringList& names, std::initializer_list<int> ids)
{
    QVector<QStringList> wanted;
    for (int id : ids)
        wanted.append(NameWords(DRAttributeName(id)));
    for (int column = int(names.size()) - 1; column >= 0; --column) {
        if (wanted.contains(NameWords(names[column])))
            return column;
    }
    return -1;
}

// A column named "Heading" first; then the heading the dead-reckoning
// wizard writes ("Head_Yaw_Angle", which its own path page picks, then the
// regression's "Corrected_Head_Yaw_Angle"); then any other name holding
// "heading".
int MatchHeading(const QStringList& names)
{
    const QStringList excluded = {QStringLiteral("offset")};
    const int named = MatchOne(names, QStringLiteral("heading"), excluded);
    if (named >= 0 && NameWords(names[named]).size() == 1)
        return named;
    for (int id : {DR_HEAD_YAW_ANGLE, DR_CORRECTED_HEAD_YAW_ANGLE}) {
        const int written = MatchLastProgramColumn(names, {id});
        if (written >= 0)
            return written;
    }
    return named;
}

// A column named "Speed" first; then the speed the wizard writes ("VeDBA"
// or "Constant_Speed", the later one where both are there, as its path page
// picks); then any other name holding "speed" that is no coefficient of one.
int MatchSpeed(const QStringList& names)
{
    const int named = MatchOne(names, QStringLiteral("speed"),
                               {QStringLiteral("coef"), QStringLiteral("coefficent"), QStringLiteral("coefficient"),
                                QStringLiteral("factor"), QStringLiteral("threshold")});
    if (named >= 0 && NameWords(names[named]).size() == 1)
        return named;
    const int written = MatchLastProgramColumn(names, {DR_VEDBA, DR_CONSTANT_SPEED});
    return written >= 0 ? written : named;
}

} // namespace

int ColumnProposal::SlotCount(Kind kind)
{
    if (kind == Speed)
        return 1;
    return kind == Acceleration || kind == Compass ? 3 : 2;
}

QVector<int> ColumnProposal::Match(Kind kind, const QStringList& names, const QString& preferredWord)
{
    const QString preferred = preferredWord.toLower();
    switch (kind) {
    case Acceleration:
        return MatchAxes(names,
                         {QStringLiteral("acc"), QStringLiteral("accel"), QStringLiteral("acceleration"),
                          QStringLiteral("accelerometer")},
                         preferred);
    case Compass:
        return MatchAxes(
            names,
            {QStringLiteral("comp"), QStringLiteral("compass"), QStringLiteral("mag"), QStringLiteral("magnetometer")},
            preferred);
    case Position:
        return MatchPair(
            names, {QStringLiteral("latitude"), QStringLiteral("lat")},
            {QStringLiteral("longitude"), QStringLiteral("long"), QStringLiteral("lon"), QStringLiteral("lng")},
            preferred);
    case PitchRoll: return MatchPair(names, {QStringLiteral("pitch")}, {QStringLiteral("roll")}, preferred);
    case HeadingSpeed: {
        const int heading = MatchHeading(names);
        const int speed = MatchSpeed(names);
        if (heading < 0 || speed < 0 || heading == speed)
            return {};
        return {heading, speed};
    }
    case Speed: {
        const int speed = MatchSpeed(names);
        return speed < 0 ? QVector<int>() : QVector<int>{speed};
    }
    }
    return {};
}

QVector<int> ColumnProposal::Propose(Kind kind, const QStringList& names, const QVector<int>& fallback,
                                     const QString& preferredWord)
{
    const int boxes = SlotCount(kind);
    if (names.isEmpty())
        return QVector<int>(boxes, -1);
    QVector<int> proposal = Match(kind, names, preferredWord);
    if (!proposal.isEmpty())
        return proposal;
    proposal = fallback.mid(0, boxes);
    while (proposal.size() < boxes)
        proposal.append(0);
    for (int& column : proposal) {
        if (column < -1 || column >= names.size())
            column = 0;
    }
    return proposal;
}

QVector<int> ColumnProposal::Propose(Kind kind, const DataSet* data, const QVector<int>& fallback,
                                     const QString& preferredWord)
{
    const QStringList names = data && data->GetAttributeNames() ? *data->GetAttributeNames() : QStringList();
    return Propose(kind, names, fallback, preferredWord);
}

QString ColumnProposal::NoColumnFitsText(Kind kind)
{
    switch (kind) {
    case Position:
        return QStringLiteral("No column fits: no column is named as a latitude and a longitude (such as "
                              "\"GPS_Latitude\" and \"GPS_Longitude\"), so this file seems to hold no positions. "
                              "Choose the columns yourself if they are positions.");
    case HeadingSpeed:
        return QStringLiteral("No column fits: no column is named as a heading and a speed (such as \"Heading\" and "
                              "\"Speed\"). Derive them first, or choose the columns yourself.");
    case PitchRoll:
        return QStringLiteral("No column fits: no column is named as a pitch and a roll. Choose the columns yourself.");
    case Speed:
        return QStringLiteral("No column fits: no column is named as a speed (such as \"Speed\" or \"VeDBA\"). "
                              "Choose the column yourself.");
    case Acceleration:
    case Compass:
        break;
    }
    return QStringLiteral("No column fits: no columns are named as x, y and z of one sensor. Choose the columns "
                          "yourself.");
}

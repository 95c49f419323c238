/*
 * Builds a form that pairs a GPS track with a dead-reckoned track and a speed column, all chosen
 * from the data set's attribute names. The constructor creates the five boxes in a fixed order,
 * proposes the GPS pair, then the dead-reckoned pair, then the speed. Later code addresses the
 * boxes by position, so the label order, the proposals and the getters must change together.
 */
#include "DataHandler/Processor/Widgets/latlongdistancedialog.h"

#include "DataHandler/columnproposal.h"

#include "DataHandler/dataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

LatLongDistanceDialog::LatLongDistanceDialog(DataSet* dataSet, QWidget* parent)
    : QDialog(parent)
    , m_DataSet(dataSet)
{
    setWindowTitle(tr("Distance and Speed Dialog"));
    auto* layout = new QFormLayout(this);
    auto* heading = new QLabel(tr("<h2>Distance & Speed Computatation</h2>"), this);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addRow(heading);

    const QStringList names = dataSet && dataSet->GetAttributeNames() ? *dataSet->GetAttributeNames() : QStringList();
    const QStringList labels = {tr("GPS Lat Attribute"), tr("GPS Long Attribute"), tr("DR Lat Attribute"),
                                tr("DR Long Attribute"), tr("Speed Attribute")};
    // The box index follows the label order, and every box gets the same full name list, so an
    // entry's position equals its column index in each of them.
    for (int i = 0; i < 5; ++i) {
        m_Combos[i] = new QComboBox(this);
        m_Combos[i]->addItems(names);
        layout->addRow(labels[i], m_Combos[i]);
    }
    // Must run before the dead-reckoned proposal, which takes the two indices selected here as
    // columns to leave out: with GPS on columns 3 and 4, it is passed {3, 4}.
    const bool gps = ProposeMatchingColumns({m_Combos[0], m_Combos[1]}, ColumnProposal::Position, dataSet,
                                            QStringLiteral("gps"));
    // Never the GPS pair again: the track compared with itself gives a
    // coefficient of 1 on every row. Without a track of its own the boxes
    // stay empty and the note says why.
    const bool dr =
        ProposeMatchingColumns({m_Combos[2], m_Combos[3]}, ColumnProposal::Position, dataSet, QStringLiteral("dr"),
                               {m_Combos[0]->currentIndex(), m_Combos[1]->currentIndex()});
    // One note serves both failures. If the GPS pair was found, only the dead-reckoned one can be
    // missing here, so the text is replaced by the specific advice; otherwise the general text
    // stays, whether or not the second pair matched.
    if (!gps || !dr) {
        QLabel* note =
            NewNoColumnFitsLabel(ColumnProposal::Position, this, {m_Combos[0], m_Combos[1], m_Combos[2], m_Combos[3]});
        if (gps)
            note->setText(tr("No column fits: no column besides the GPS pair is named as a dead-reckoned latitude "
                             "and longitude (such as \"DR_Latitude\" and \"DR_Longitude\"). Compute the "
                             "dead-reckoned track first, or choose its columns yourself."));
        layout->addRow(note);
    }
    // The speed the track was built from; the first column where no name says it.
    ProposeColumns({m_Combos[4]}, ColumnProposal::Speed, dataSet);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* compute = buttons->addButton(tr("Compute"), QDialogButtonBox::ActionRole);
    QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::ActionRole);
    // Accepts without checking the boxes, so a caller can receive -1 or the same column twice.
    connect(compute, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addRow(buttons);
}

int LatLongDistanceDialog::GetGPSLatitudeAttribute() const
{
    return m_Combos[0]->currentIndex();
}

int LatLongDistanceDialog::GetGPSLongitudeAttribute() const
{
    return m_Combos[1]->currentIndex();
}

int LatLongDistanceDialog::GetDRLatitudeAttribute() const
{
    return m_Combos[2]->currentIndex();
}

int LatLongDistanceDialog::GetDRLongitudeAttribute() const
{
    return m_Combos[3]->currentIndex();
}

int LatLongDistanceDialog::GetSpeedAttribute() const
{
    return m_Combos[4]->currentIndex();
}

/*
 * Lets the user choose three accelerometer and three compass columns and the way the logger sits
 * on the animal, then computes the realigned columns with SensorAxisAlignment and writes them to
 * the data set. A new accelerometer column, adjustment, face or orientation makes
 * proposeGravitySign read the data and set the gravity box; face, orientation and gravity sign
 * also make alignmentChanged redraw the picture and caption. While initializePage fills the boxes,
 * m_Filling holds the proposal back, and one is made at the end. The long computations run through
 * DRLongStep, and the positions of the box entries serve directly as the values passed to
 * SensorAxisAlignment.
 */
#include "alignmentcorrectionpage.h"

#include "Common/Widgets/errorreporter.h"
#include "Common/progressreporter.h"
#include "DataHandler/columnproposal.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/resultcoverage.h"
#include "DeadReckoningWizard/Wizard/drlongstep.h"
#include "DeadReckoningWizard/drcolumnwriter.h"
#include "DeadReckoningWizard/sensoraxisalignment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Height in pixels of the drawn picture and also the minimum height of its label, so a picture
// fits the label whichever mounting is shown.
const int kMountingPictureHeight = 240;

// The lists were filled on entry; a column that changed since then is not
// the one the user chose (-1).
int ChosenColumn(const DataSet* data, const QComboBox* box)
{
    // The boxes list the column names in order with no extra entry, so a position is a column
    // index. Position and name date from the filling and are matched together against the data set
    // as it is now.
    return ColumnReference(data, box->currentIndex(), box->currentText()).Resolve(data);
}

} // namespace

AlignmentCorrectionPage::AlignmentCorrectionPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                                 NavigationWidget* navigation, DataSet** dataSetField,
                                                 QWidget* /*wizard*/)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
{
    setTitle(tr("Alignment Correction"));
    CreateLayout();
}

void AlignmentCorrectionPage::CreateLayout()
{
    // Columns and choices on the left, the picture on the right: the page
    // stays low enough for the wizard to fit an 800-pixel screen.
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);

    auto* paramsBox = new QGroupBox(tr("Alignment Params"), this);
    auto* paramsLayout = new QFormLayout(paramsBox);
    const QStringList labels = {tr("Acc X:"), tr("Acc Y:"), tr("Acc Z:"), tr("Comp X:"), tr("Comp Y:"), tr("Comp Z:")};
    // The order of the boxes is relied on elsewhere: 0 to 2 are the accelerometer, 3 to 5 the
    // compass, and validatePage passes them to Compute in that order.
    for (int i = 0; i < 6; ++i) {
        m_ColumnBoxes[i] = new QComboBox(paramsBox);
        m_ColumnBoxes[i]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_ColumnBoxes[i]->setMaximumWidth(160);
        paramsLayout->addRow(labels[i], m_ColumnBoxes[i]);
    }
    left->addWidget(paramsBox);

    auto* verificationBox = new QGroupBox(tr("Alignment Verification"), this);
    auto* verificationLayout = new QFormLayout(verificationBox);
    // A field goes under its label where both do not fit side by side, so
    // the picture and its caption keep their room beside the box.
    verificationLayout->setRowWrapPolicy(QFormLayout::WrapLongRows);
    auto* note = new QLabel(tr("<b>Note: Check the alignment of the managetometer and <br /> accelerometers to "
                               "ensure they are alligned to the <br /> same coordinate system.</b>"),
                            verificationBox);
    note->setTextFormat(Qt::RichText);
    // Unwrapped, its longest line would set the page's width.
    note->setWordWrap(true);
    verificationLayout->addRow(note);
    auto* frame = new QLabel(tr("Heading and track expect the frame of Face Up, 0 Degrees: X towards the tail, "
                                "Y towards the animal's left, Z down into the animal, and +1 g on the downward "
                                "axis at rest. Choose the mounting whose picture shows your logger's axes."),
                             verificationBox);
    frame->setWordWrap(true);
    verificationLayout->addRow(frame);
    m_AdjustmentBox = new QCheckBox(verificationBox);
    const QString adjustment =
        tr("For loggers whose compass axes differ from their accelerometer's: turns the compass by a "
           "reflection, (x, y, z) to (-x, z, -y), and the accelerometer by a rotation, (x, y, z) to (x, -y, -z). "
           "Leave it off when both sensors share their axes.");
    m_AdjustmentBox->setToolTip(adjustment);
    verificationLayout->addRow(tr("VL Coordinate Adjustment"), m_AdjustmentBox);
    auto* adjustmentNote = new QLabel(adjustment, verificationBox);
    adjustmentNote->setWordWrap(true);
    verificationLayout->addRow(adjustmentNote);
    m_GravityBox = new QComboBox(verificationBox);
    // The position of an entry is used as the gravity sign itself, both when it is read and when
    // proposeGravitySign selects reading.sign, so the order must stay in step with the values of
    // SensorAxisAlignment.
    m_GravityBox->addItems({tr("+1 g on the downward axis"), tr("+1 g on the upward axis")});
    m_GravityBox->setToolTip(tr("What the accelerometer reads at rest. Most loggers read +1 g on the axis that "
                                "points up; the sign is put right before any angle is computed."));
    verificationLayout->addRow(tr("Accelerometer at rest:"), m_GravityBox);
    m_SignNote = new QLabel(verificationBox);
    m_SignNote->setWordWrap(true);
    m_SignNote->setTextFormat(Qt::PlainText);
    verificationLayout->addRow(m_SignNote);
    m_FaceBox = new QComboBox(verificationBox);
    // Here too the position is the value: it is passed on as the face and compared with
    // SensorAxisAlignment::FaceUp.
    m_FaceBox->addItems({tr("Face Up"), tr("Face Down")});
    m_FaceBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_FaceBox->setMaximumWidth(160);
    verificationLayout->addRow(tr("Up / Down:"), m_FaceBox);
    m_OrientationBox = new QComboBox(verificationBox);
    // The position counts quarter turns, so 3 stands for 270 degrees. MountingPicture relies on
    // this when it tests for odd and even.
    m_OrientationBox->addItems({tr("0 Degrees"), tr("90 Degrees"), tr("180 Degrees"), tr("270 Degrees")});
    m_OrientationBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_OrientationBox->setMaximumWidth(160);
    verificationLayout->addRow(tr("Orientation:"), m_OrientationBox);
    left->addWidget(verificationBox);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    layout->addLayout(right, 1);
    m_Picture = new QLabel(this);
    m_Picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_Picture->setAlignment(Qt::AlignCenter);
    m_Picture->setMinimumHeight(kMountingPictureHeight);
    right->addWidget(m_Picture);
    m_Caption = new QLabel(this);
    m_Caption->setWordWrap(true);
    m_Caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    right->addWidget(m_Caption);
    right->addStretch(1);

    // The connections are made after the entries are added, so building the page calls neither
    // slot. For face and orientation this slot is connected first and so runs first: the picture
    // has turned before the data are read.
    connect(m_FaceBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AlignmentCorrectionPage::alignmentChanged);
    connect(m_OrientationBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AlignmentCorrectionPage::alignmentChanged);
    connect(m_GravityBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AlignmentCorrectionPage::alignmentChanged);
    // The gravity box is left out on purpose of this list: a sign chosen by hand would otherwise
    // be replaced at once by the proposed one.
    for (QComboBox* box : {m_ColumnBoxes[0], m_ColumnBoxes[1], m_ColumnBoxes[2], m_FaceBox, m_OrientationBox})
        connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &AlignmentCorrectionPage::proposeGravitySign);
    connect(m_AdjustmentBox, &QCheckBox::toggled, this, &AlignmentCorrectionPage::proposeGravitySign);
    // No signal has fired since the connections were made, so the first picture and caption are
    // drawn by hand.
    alignmentChanged();
}

// Draws the logger as seen from above, with each sensor axis as an arrow, or as a circle where it
// is vertical. The directions come from AxisOnAnimal, as they do in MountingCaption, so picture
// and text agree.
QPixmap AlignmentCorrectionPage::MountingPicture(int face, int orientation)
{
    // At 0 and 180 degrees (0 and 2) the logger lies along the animal and is drawn 110 wide and
    // 170 high; at 90 and 270 it lies across, 190 by 110, and needs the wider picture. The taller
    // body spans 35 to 205 of the 240 pixels, clear of HEAD (2 to 20) and TAIL (220 to 238).
    const bool upright = orientation % 2 == 0;
    const int h = kMountingPictureHeight;
    const int w = upright ? 200 : 320;
    QPixmap picture(w, h);
    picture.fill(QColor(250, 250, 246));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    // The animal's head is always at the top: only the logger turns.
    painter.setPen(QColor(60, 60, 60));
    painter.drawText(QRect(0, 2, w, 18), Qt::AlignCenter, tr("HEAD"));
    painter.drawText(QRect(0, h - 20, w, 18), Qt::AlignCenter, tr("TAIL"));
    const QPointF centre(w / 2.0, h / 2.0);
    const QSizeF body = upright ? QSizeF(110, 170) : QSizeF(190, 110);
    painter.setPen(QPen(QColor(40, 40, 40), 3));
    painter.setBrush(face == SensorAxisAlignment::FaceUp ? QColor(70, 110, 160) : QColor(150, 150, 150));
    painter.drawRoundedRect(
        QRectF(centre.x() - body.width() / 2, centre.y() - body.height() / 2, body.width(), body.height()), 14, 14);
    const QColor colours[3] = {QColor(200, 40, 40), QColor(30, 150, 60), QColor(40, 40, 200)};
    const QString names[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    font.setPixelSize(20);
    painter.setFont(font);
    for (int axis = 0; axis < 3; ++axis) {
        int tail, left, down;
        // The drawing counts on one of the three values being +1 or -1 and the others 0: a
        // non-zero down gives the circle, otherwise tail and left give the arrow's direction.
        SensorAxisAlignment::AxisOnAnimal(face, orientation, axis, tail, left, down);
        painter.setPen(QPen(colours[axis], 5));
        painter.setBrush(Qt::white);
        if (down != 0) {
            // Seen from above: a dot comes up out of the picture, a cross goes in.
            const double r = 13.0;
            painter.drawEllipse(centre, r, r);
            if (down < 0) {
                painter.setBrush(colours[axis]);
                painter.drawEllipse(centre, 4.0, 4.0);
            } else {
                const double d = r * 0.7;
                painter.drawLine(centre + QPointF(-d, -d), centre + QPointF(d, d));
                painter.drawLine(centre + QPointF(-d, d), centre + QPointF(d, -d));
            }
            painter.setPen(colours[axis]);
            painter.drawText(QRectF(centre.x() - 40, centre.y() + 14, 30, 24), Qt::AlignCenter, names[axis]);
            continue;
        }
        // Tail is down the picture, the animal's left is the picture's left.
        const QPointF direction(-double(left), double(tail));
        // Picture y grows downwards, so an axis to the tail has direction (0, 1) and its tip lies
        // 70 pixels below the centre; one to the animal's left has (-1, 0).
        const QPointF tip = centre + direction * 70.0;
        // The shaft starts 14 pixels out, just past the circle of radius 13 that the vertical axis
        // draws at the centre. It ends 10 pixels short of the tip, inside the 16 pixel arrow head,
        // so no gap shows between them.
        painter.drawLine(centre + direction * 14.0, tip - direction * 10.0);
        // The direction turned by a quarter, for the two base corners of the head and for moving
        // the letter off the shaft. For (0, 1) it is (-1, 0), which puts the letter's centre 18
        // pixels left of the picture's centre and 62 below it.
        const QPointF side(-direction.y(), direction.x());
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours[axis]);
        painter.drawPolygon(QPolygonF({tip, tip - direction * 16.0 + side * 8.0, tip - direction * 16.0 - side * 8.0}));
        painter.setPen(colours[axis]);
        const QPointF label = tip + side * 18.0 - direction * 8.0;
        painter.drawText(QRectF(label.x() - 12, label.y() - 12, 24, 24), Qt::AlignCenter, names[axis]);
    }
    return picture;
}

// Puts the mounting into words, one phrase per axis and then the reading at rest. For a mounting
// with X to the tail, Y to the left and Z down, the first line is "X points to the tail, Y points
// to the animal's left, Z points down into the animal."
QString AlignmentCorrectionPage::MountingCaption(int face, int orientation, int gravitySign)
{
    QStringList parts;
    QString upAxis, downAxis;
    const QString names[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    for (int axis = 0; axis < 3; ++axis) {
        int tail, left, down;
        SensorAxisAlignment::AxisOnAnimal(face, orientation, axis, tail, left, down);
        QString where;
        if (tail != 0)
            where = tail > 0 ? tr("to the tail") : tr("to the head");
        else if (left != 0)
            where = left > 0 ? tr("to the animal's left") : tr("to the animal's right");
        else
            where = down > 0 ? tr("down into the animal") : tr("up");
        // With one vertical axis, one of the two names is set and the other stays empty; the
        // choice of sentence below depends on that.
        if (down > 0)
            downAxis = names[axis];
        else if (down < 0)
            upAxis = names[axis];
        parts << tr("%1 points %2").arg(names[axis], where);
    }
    // Every mounting has one axis along the vertical, pointing up or down;
    // the caption names it whichever sign is chosen.
    QString rest;
    // If the chosen sign asks for the upward axis but the vertical one points down, the sentence
    // names that axis with -1 g. With Z down and the upward sign it reads "Z points down and reads
    // -1 g".
    if (gravitySign == SensorAxisAlignment::UpwardPositive)
        rest = upAxis.isEmpty()
                   ? tr("At rest the accelerometer reads +1 g on the upward axis: %1 points down and "
                        "reads -1 g.")
                         .arg(downAxis)
                   : tr("At rest the accelerometer reads +1 g on the upward axis: %1 reads +1 g.").arg(upAxis);
    else
        rest = downAxis.isEmpty()
                   ? tr("At rest the accelerometer reads +1 g on the downward axis: %1 points up and "
                        "reads -1 g.")
                         .arg(upAxis)
                   : tr("At rest the accelerometer reads +1 g on the downward axis: %1 reads +1 g.").arg(downAxis);
    return parts.join(QStringLiteral(", ")) + QStringLiteral(".\n") + rest;
}

// Reads from the data which sign gravity has under the present mounting, selects it in the gravity
// box and explains it in the note. The user can still change the sign afterwards.
void AlignmentCorrectionPage::proposeGravitySign()
{
    DataSet* data = GetDataSet();
    // While the boxes are being filled they hold half a choice, and before the first filling they
    // hold none; there is nothing to read in either case.
    if (m_Filling || !data || m_ColumnBoxes[0]->count() == 0)
        return;
    std::array<int, 3> columns;
    for (int i = 0; i < 3; ++i)
        columns[size_t(i)] = ChosenColumn(data, m_ColumnBoxes[i]);
    SensorAxisAlignment::GravityReading reading;
    // The widgets are read here, before the long step, and the lambda works on these locals,
    // because Qt allows widgets to be used from the GUI thread only.
    const bool adjust = m_AdjustmentBox->isChecked();
    const int face = m_FaceBox->currentIndex();
    const int orientation = m_OrientationBox->currentIndex();
    bool proposed = false;
    const auto propose = [&](ProgressReporter& relay) {
        proposed = SensorAxisAlignment::ProposeGravitySign(data, columns, adjust, face, orientation, reading, &relay);
    };
    // A pass over the accelerometer: over a week of rows beside the window
    // (a cancel keeps the sign as it was chosen).
    if (!DRLongStep::Run(this, data->GetItemCount(), data, {columns[0], columns[1], columns[2]}, tr("VL Alignment"),
                         tr("Reading which way gravity points..."), propose))
        return;
    // Without a proposal the gravity box keeps its sign and only the note changes. A column with
    // no values is named, since that is something the user can check; otherwise the note says just
    // that the columns do not show the sign.
    if (!proposed) {
        if (reading.emptyColumn >= 0)
            m_SignNote->setText(
                tr("%1 holds no value: all %2 of its samples are missing. Choose the sign yourself.")
                    .arg(data->GetAttributeName(reading.emptyColumn), ResultCoverage::Count(reading.emptyRows)));
        else
            m_SignNote->setText(tr("The accelerometer columns do not show which way gravity reads: choose the sign "
                                   "yourself."));
        return;
    }
    // If this changes the entry, alignmentChanged renews the caption. It does not lead back here,
    // because the gravity box is not connected to this slot.
    m_GravityBox->setCurrentIndex(reading.sign);
    // Two decimals for a reading in g; a logger of raw counts, or of values
    // far past them, in as few digits as say its size.
    const double magnitude = std::fabs(reading.downward);
    // A reading of -0.98 shows as "-0.98" and 2048 as "2048.00". 0.004 would become "0.00" with
    // two decimals, so it takes the other form and shows as "0.004"; 30000000 shows as "3e+07".
    const QString downward = magnitude >= 0.01 && magnitude < 1e6 ? QString::number(reading.downward, 'f', 2)
                                                                  : QString::number(reading.downward, 'g', 3);
    QString note =
        tr("The data read %1 g on the downward axis: %2.").arg(downward, m_GravityBox->itemText(reading.sign));
    if (reading.missing == 1)
        note += tr(" 1 missing sample was left out.");
    else if (reading.missing > 1)
        note += tr(" %1 missing samples were left out.").arg(ResultCoverage::Count(reading.missing));
    m_SignNote->setText(note);
}

// Uses the three choice boxes and no data, so it also works in the constructor, before any column
// is listed.
void AlignmentCorrectionPage::alignmentChanged()
{
    const int face = m_FaceBox->currentIndex();
    const int orientation = m_OrientationBox->currentIndex();
    m_Picture->setPixmap(MountingPicture(face, orientation));
    m_Caption->setText(MountingCaption(face, orientation, m_GravityBox->currentIndex()));
}

void AlignmentCorrectionPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    const QStringList names = data ? *data->GetAttributeNames() : QStringList();
    // Clearing, filling and selecting each emit index changes. Without the flag, each one from an
    // accelerometer box could start a pass over the data with columns nobody chose.
    m_Filling = true;
    for (int i = 0; i < 6; ++i) {
        m_ColumnBoxes[i]->clear();
        m_ColumnBoxes[i]->addItems(names);
    }
    // The logger's own channels by name ("Acc_X" before an earlier run's
    // "Acc_X_Cor"); only where no names fit, the first six columns in order
    // (more than six columns) or the first column.
    const bool wide = names.size() > 6;
    // The last argument is the fallback by position: seven names give columns 0 to 2 here and 3 to
    // 5 for the compass, while six names or fewer give column 0 for each box.
    ProposeColumns({m_ColumnBoxes[0], m_ColumnBoxes[1], m_ColumnBoxes[2]}, ColumnProposal::Acceleration, data,
                   wide ? QVector<int>{0, 1, 2} : QVector<int>{0, 0, 0});
    ProposeColumns({m_ColumnBoxes[3], m_ColumnBoxes[4], m_ColumnBoxes[5]}, ColumnProposal::Compass, data,
                   wide ? QVector<int>{3, 4, 5} : QVector<int>{0, 0, 0});
    // Must be cleared before the call below, which returns at once while the flag is set.
    m_Filling = false;
    proposeGravitySign();
}

// Computes into local vectors first and writes to the data set only after that has succeeded, so a
// stopped or failed computation leaves the columns as they were. Returning false keeps the wizard
// on this page.
bool AlignmentCorrectionPage::validatePage()
{
    DataSet* data = GetDataSet();
    SensorAxisAlignment::Columns columns;
    for (int i = 0; i < 6; ++i)
        columns[size_t(i)] = ChosenColumn(data, m_ColumnBoxes[i]);
    // The six columns are computed beside the window (a week of rows takes
    // seconds), then written as Apply writes them.
    SensorAxisAlignment alignment;
    const bool adjust = m_AdjustmentBox->isChecked();
    const int face = m_FaceBox->currentIndex();
    const int orientation = m_OrientationBox->currentIndex();
    const int gravity = m_GravityBox->currentIndex();
    std::vector<std::vector<double>> out;
    std::vector<ValueRange> ranges;
    bool computed = false;
    const auto align = [&](ProgressReporter& relay) {
        computed = alignment.Compute(data, columns, adjust, face, orientation, out, gravity, &relay);
        // Measures one range per result column, so ranges[k] belongs to out[k]. This is done
        // within the long step and before out is moved away; a failed Compute skips it, and a
        // cancel ends it between two columns.
        for (size_t k = 0; computed && k < out.size() && !relay.Cancelled(); ++k)
            ranges.push_back(DataSet::MeasureRange(out[k].data(), out[k].size()));
    };
    // A missing data set counts as zero rows, so it is not dereferenced here. When the step does
    // not complete, the page stays without an error message.
    if (!DRLongStep::Run(this, data ? data->GetItemCount() : 0, data, std::vector<int>(columns.begin(), columns.end()),
                         tr("VL Alignment"), tr("Aligning the sensor axes..."), align))
        return false;
    // Holds the error of Compute at first; Replace gets its address and can put its own text
    // there, so one message box serves both failures.
    QString error = alignment.GetErrorText();
    // Replace is reached only when Compute succeeded. It takes the result columns by move, so out
    // must not be used after this call.
    if (!computed
        || !DRColumnWriter::Replace(data, SensorAxisAlignment::ResultNames(), std::move(out), &error, DRFittedColumns(),
                                    &ranges)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}

#include "alignmentcorrectionpage.h"

#include "Common/errorreporter.h"
#include "Common/resourcepaths.h"
#include "DataHandler/dataset.h"
#include "DeadReckoningWizard/sensoraxisalignment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QTransform>
#include <QVBoxLayout>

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
    auto* layout = new QVBoxLayout(this);

    auto* paramsBox = new QGroupBox(tr("Alignment Params"), this);
    auto* paramsLayout = new QFormLayout(paramsBox);
    const QStringList labels = {tr("Acc X:"), tr("Acc Y:"), tr("Acc Z:"), tr("Comp X:"), tr("Comp Y:"), tr("Comp Z:")};
    for (int i = 0; i < 6; ++i) {
        m_ColumnBoxes[i] = new QComboBox(paramsBox);
        m_ColumnBoxes[i]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        m_ColumnBoxes[i]->setMaximumWidth(160);
        paramsLayout->addRow(labels[i], m_ColumnBoxes[i]);
    }
    layout->addWidget(paramsBox);

    auto* verificationBox = new QGroupBox(tr("Alignment Verification"), this);
    auto* verificationLayout = new QFormLayout(verificationBox);
    auto* note = new QLabel(tr("<b>Note: Check the alignment of the managetometer and <br /> accelerometers to "
                               "ensure they are alligned to the <br /> same coordinate system.</b>"),
                            verificationBox);
    note->setTextFormat(Qt::RichText);
    verificationLayout->addRow(note);
    m_AdjustmentBox = new QCheckBox(verificationBox);
    verificationLayout->addRow(tr("VL Coordinate Adjustment"), m_AdjustmentBox);
    m_FaceBox = new QComboBox(verificationBox);
    m_FaceBox->addItems({tr("Face Up"), tr("Face Down")});
    m_FaceBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_FaceBox->setMaximumWidth(160);
    verificationLayout->addRow(tr("Up / Down:"), m_FaceBox);
    m_OrientationBox = new QComboBox(verificationBox);
    m_OrientationBox->addItems({tr("0 Degrees"), tr("90 Degrees"), tr("180 Degrees"), tr("270 Degrees")});
    m_OrientationBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_OrientationBox->setMaximumWidth(160);
    verificationLayout->addRow(tr("Orientation:"), m_OrientationBox);
    m_Picture = new QLabel(verificationBox);
    m_Picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_Picture->setAlignment(Qt::AlignCenter);
    verificationLayout->addRow(m_Picture);
    layout->addWidget(verificationBox);

    connect(m_FaceBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AlignmentCorrectionPage::alignmentChanged);
    connect(m_OrientationBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &AlignmentCorrectionPage::alignmentChanged);
    alignmentChanged();
}

void AlignmentCorrectionPage::alignmentChanged()
{
    // Small enough that the page and the wizard's buttons fit an 800-pixel screen.
    const int kPictureHeight = 240;
    const QString file = m_FaceBox->currentIndex() == SensorAxisAlignment::FaceDown
                             ? QStringLiteral("resources/vlCaptureDown.jpg")
                             : QStringLiteral("resources/vlCaptureUp.jpg");
    QPixmap picture(ResourcePaths::Find(file));
    if (!picture.isNull()) {
        picture = picture.scaledToHeight(kPictureHeight, Qt::SmoothTransformation);
        const int orientation = m_OrientationBox->currentIndex();
        if (orientation > 0) {
            picture = picture.transformed(QTransform().rotate(90.0 * orientation), Qt::SmoothTransformation);
            picture = picture.scaledToHeight(kPictureHeight, Qt::SmoothTransformation);
        }
    }
    m_Picture->setPixmap(picture);
}

void AlignmentCorrectionPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    const QStringList names = data ? *data->GetAttributeNames() : QStringList();
    for (int i = 0; i < 6; ++i) {
        m_ColumnBoxes[i]->clear();
        m_ColumnBoxes[i]->addItems(names);
        if (names.size() > 6)
            m_ColumnBoxes[i]->setCurrentIndex(i);
    }
}

bool AlignmentCorrectionPage::validatePage()
{
    DataSet* data = GetDataSet();
    SensorAxisAlignment::Columns columns;
    for (int i = 0; i < 6; ++i)
        columns[size_t(i)] = m_ColumnBoxes[i]->currentIndex();
    // The lists were filled on entry; a column that changed since then is
    // not the one the user chose.
    for (int i = 0; i < 6 && data; ++i) {
        if (columns[size_t(i)] >= 0 && data->GetAttributeName(columns[size_t(i)]) != m_ColumnBoxes[i]->currentText())
            columns[size_t(i)] = -1;
    }
    SensorAxisAlignment alignment;
    if (!alignment.Apply(data, columns, m_AdjustmentBox->isChecked(), m_FaceBox->currentIndex(),
                         m_OrientationBox->currentIndex())) {
        ErrorReporter::Show(this, tr("Error"), alignment.GetErrorText());
        return false;
    }
    return true;
}

/*
 * Computes a heading from raw compass columns with a correction the user types in. Entering the
 * page refills the column boxes; Next does all the rest in one pass. It resolves the compass and
 * acceleration columns, reads the twelve fields, corrects each sample into temporary vectors,
 * derives pitch and roll, and finally has the levelled heading written. The write comes last, so a
 * refusal at an earlier step leaves no heading from this attempt.
 */
#include "compasserrorinputpage.h"

#include "Common/Widgets/errorreporter.h"
#include "DataHandler/columnreference.h"
#include "DataHandler/dataset.h"
#include "DataHandler/drattributename.h"
#include "DeadReckoningWizard/Wizard/HeadYawAngle/compassmatrixdialog.h"
#include "DeadReckoningWizard/compassmatrix.h"
#include "DeadReckoningWizard/drdataprocessor.h"
#include "DeadReckoningWizard/drrunrecord.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <vector>

CompassErrorInputPage::CompassErrorInputPage(QVector<int>* visitedPageStack, QList<int>* stepQueue,
                                             NavigationWidget* navigation, DataSet** dataSetField)
    : BreltWizardPage(visitedPageStack, stepQueue, navigation, dataSetField)
{
    setTitle(tr("Compass Correction"));
    CreateLayout();
}

void CompassErrorInputPage::CreateLayout()
{
    auto* grid = new QGridLayout(this);
    const QStringList labels = {tr("X Comp"), tr("Y Comp"), tr("Z Comp")};
    for (int i = 0; i < 3; ++i) {
        m_CompassBoxes[i] = new QComboBox(this);
        grid->addWidget(new QLabel(labels[i], this), i, 0);
        grid->addWidget(m_CompassBoxes[i], i, 1);
    }
    // All fields are created before they are placed, in index order, so the Tab key goes through
    // the bias first and then the matrix row by row.
    for (int i = 0; i < 12; ++i)
        m_Fields[i] = new QLineEdit(this);
    grid->addWidget(new QLabel(tr("B:"), this), 3, 0, 1, 2);
    for (int c = 0; c < 3; ++c)
        grid->addWidget(m_Fields[c], 4, c);
    grid->addWidget(new QLabel(tr("A:"), this), 5, 0, 1, 2);
    for (int r = 0; r < 3; ++r) {
        // The matrix starts at field 3: row 1, column 2 (counted from 0) is field 3 + 3 + 2 = 8,
        // placed in grid row 7.
        for (int c = 0; c < 3; ++c)
            grid->addWidget(m_Fields[3 + 3 * r + c], 6 + r, c);
    }
    // Row 9 is empty and takes the spare height, which keeps the fields together at the top.
    grid->setRowStretch(9, 1);
}

void CompassErrorInputPage::initializePage()
{
    BreltWizardPage::initializePage();
    DataSet* data = GetDataSet();
    const int ids[3] = {DR_COMP_X_COR, DR_COMP_Y_COR, DR_COMP_Z_COR};
    for (int i = 0; i < 3; ++i) {
        m_CompassBoxes[i]->clear();
        if (data)
            m_CompassBoxes[i]->addItems(*data->GetAttributeNames());
        // Preselects the column the run record names for this axis; the user can still choose
        // another.
        DRSelectAttribute(m_CompassBoxes[i], DRRunRecord::ColumnName(data, ids[i]));
    }
}

bool CompassErrorInputPage::validatePage()
{
    DataSet* data = GetDataSet();
    if (!data) {
        ErrorReporter::Show(this, tr("Error"), tr("Error - No data set is loaded."));
        return false;
    }
    const int n = data->GetItemCount();
    int compass[3];
    for (int i = 0; i < 3; ++i) {
        compass[i] =
            ColumnReference(data, m_CompassBoxes[i]->currentIndex(), m_CompassBoxes[i]->currentText()).Resolve(data);
        // The index alone is not enough: the text is passed as well, so a box that no longer
        // matches the data set is refused.
        if (compass[i] < 0) {
            ErrorReporter::Show(this, tr("Error"), ColumnReference::ChooseText(tr("the three compass columns")));
            return false;
        }
    }
    int acc[3];
    const int accIds[3] = {DR_ACC_X_COR, DR_ACC_Y_COR, DR_ACC_Z_COR};
    for (int i = 0; i < 3; ++i) {
        // The acceleration columns are not offered for choice; they are looked up through the run
        // record, and a missing one stops the page here.
        acc[i] = DRRunRecord::ColumnIndex(data, accIds[i]);
        if (acc[i] < 0) {
            ErrorReporter::Show(this, tr("Error"),
                                tr("Error - The column \"%1\" is missing; the sensor axis alignment writes it.")
                                    .arg(DRRunRecord::ColumnName(data, accIds[i])));
            return false;
        }
    }
    // Every field read whole: an empty one is no 0 of a correction.
    CompassMatrix correction;
    QString refusal;
    if (!CompassMatrixDialog::ReadFields(m_Fields, correction.GetValues(), &refusal)) {
        ErrorReporter::Show(this, tr("Error"), refusal);
        return false;
    }
    std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n)), z(static_cast<size_t>(n));
    const double* cx = data->GetColumnData(compass[0]);
    const double* cy = data->GetColumnData(compass[1]);
    const double* cz = data->GetColumnData(compass[2]);
    for (int i = 0; i < n; ++i) {
        double u[3];
        // The bias is taken off before the matrix is applied. With B = (10, 0, 0) and the identity
        // as A, the sample (30, 5, 7) becomes (20, 5, 7).
        correction.Apply(cx[i], cy[i], cz[i], u);
        x[size_t(i)] = u[0];
        y[size_t(i)] = u[1];
        z[size_t(i)] = u[2];
    }
    std::vector<double> pitch(static_cast<size_t>(n)), roll(static_cast<size_t>(n));
    DRDataProcessor processor;
    // Both outputs are passed as bare pointers, so they must already hold n values. The columns go
    // in as X, Y, Z, and 40 is the window.
    if (!processor.PitchRoll(pitch.data(), roll.data(), data, acc[0], acc[1], acc[2], 40)) {
        ErrorReporter::Show(this, tr("Error"), processor.GetErrorText());
        return false;
    }
    QString error;
    if (!DRDataProcessor::WriteLevelledHeading(data, pitch.data(), roll.data(), x, y, z, &error)) {
        ErrorReporter::Show(this, tr("Error"), error);
        return false;
    }
    return true;
}

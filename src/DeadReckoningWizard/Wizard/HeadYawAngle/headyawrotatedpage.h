#ifndef HEADYAWROTATEDPAGE_H
#define HEADYAWROTATEDPAGE_H

#include "Common/Widgets/typedspinbox.h"
#include "DeadReckoningWizard/Wizard/headanglepage.h"

#include <QDialog>
#include <QList>
#include <QPointer>

class HeadYawCollection;
class LinePlotWidget;
class QComboBox;

// Page 11, "Final Heading Verification": shows one heading column, opens the
// heading offset dialog to try another hard-iron offset ("Adjust Sensor
// Alignment", once page 10 lent its pitch and roll), and turns it by a
// magnetic declination in whole degrees ("Compute", east positive; see
// HeadYawMath::ApplyDeclination), writing the result, wrapped into
// (-180, 180], as "Head_Yaw_Angle" (in place of an earlier one). After
// "Compute" the combo box lists the columns again with the written column
// chosen. The offset dialogs it opened close with the page.
class HeadYawRotatedPage : public HeadAnglePage
{
    Q_OBJECT
public:
    static constexpr int kPageId = 11;

    HeadYawRotatedPage(QVector<int>* visitedPageStack, QList<int>* stepQueue, NavigationWidget* navigation,
                       DataSet** dataSetField, HeadYawCollection** headYawField, QWidget* wizard);
    ~HeadYawRotatedPage() override;

    void initializePage() override;
    void cleanupPage() override;
    int GetPageId() const override { return kPageId; }
    void CreateLayout() override;

    QComboBox* GetHeadingBox() const { return m_HeadingBox; }
    TypedSpinBox* GetDeclinationBox() const { return m_DeclinationBox; }
    LinePlotWidget* GetPlot() const { return m_Plot; }
    QList<QDialog*> GetOpenDialogs() const;

public slots:
    void adjustHeadingDeclination();
    void adjustCallibration();
    void headingAttributeChanged();

private:
    void FillHeadingBox(int select);

    HeadYawCollection** m_HeadYawField;
    QComboBox* m_HeadingBox = nullptr;
    TypedSpinBox* m_DeclinationBox = nullptr;
    LinePlotWidget* m_Plot = nullptr;
    QList<QPointer<QDialog>> m_Dialogs;
};

#endif // HEADYAWROTATEDPAGE_H

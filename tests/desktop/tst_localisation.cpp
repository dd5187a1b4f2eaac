// What a Linux desktop has to bring for the French interface to look as drawn: Qt's own
// dialogs in French, and free faces standing in for the ones the layout was made for.
#include "core/settings.h"
#include "options/settingsdialog.h"
#include "overlay/overlaywindow.h"
#include "testmain.h"

#include <QColorDialog>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>

class TestLocalisation : public QObject
{
    Q_OBJECT

private slots:
    void qtDialogsSpeakFrench()
    {
        // Qt's texts are French once the settings dialog, where they show, has been opened.
        {
            SettingsDialog settings;
        }
        QColorDialog dialog;
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        QStringList texts{dialog.windowTitle()};
        for (const QPushButton* b : dialog.findChildren<QPushButton*>())
            texts << b->text();
        for (const QLabel* l : dialog.findChildren<QLabel*>())
            texts << l->text();
        const QString all = texts.join(u'|');
        QVERIFY2(all.contains(QStringLiteral("Annuler")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("Couleurs de &base")), qPrintable(all));
        for (const char* english : {"Cancel", "Select Color", "&Basic colors", "&Custom colors"})
            QVERIFY2(!texts.contains(QString::fromLatin1(english)), english);
    }

    void designFacesHaveStandIns()
    {
        // Metric-compatible with the face the strip was laid out for.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Calibri"))).family(), QStringLiteral("Carlito"));

        // Every item of both lists fits its closed field, picture and text. The longest,
        // "Axes Temps (Horizontal)", is a few pixels wider than the field with the face the
        // strip was laid out for too; a wider stand-in would cut whole letters off.
        constexpr int kLaidOutOverflow = 10;
        Settings settings;
        OverlayWindow dlg(settings);
        QCOMPARE(QFontInfo(dlg.axesList().itemFont()).family(), QStringLiteral("Carlito"));
        for (PictureList* combo : {&dlg.modeList(), &dlg.axesList()}) {
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.frame = true;
            const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                               QStyle::SC_ComboBoxEditField, combo);
            const QFontMetrics fm(combo->itemFont());
            for (int i = 0; i < combo->count(); ++i) {
                const QString text = combo->itemText(i);
                const int width = 25 + fm.horizontalAdvance(text);
                QVERIFY2(
                    width <= field.width() + kLaidOutOverflow,
                    qPrintable(
                        QStringLiteral("%1: %2 > %3").arg(text).arg(width).arg(field.width())));
            }
        }
    }
};

TAVREL_TEST_MAIN(TestLocalisation)
#include "tst_localisation.moc"

/*
 * A dialog that adjusts the brightness and the red, green and blue of the picture-select form's
 * Working image while the bars move. On show, ResetEffect copies Working into Backup and sets all
 * four bars to their middle. Each scroll turns bar positions into offsets from -100 to 100, and
 * applyEffect rebuilds Working from Backup and has the owner redraw. Cancel and the 最初から button
 * put Backup back, closing releases Backup, and Alt+F4 closes the window while keeping the effect.
 */
#include "UnitPicEffect.h"

#include "PictureImport.h"
#include "UnitPictureSelect.h"
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

// m_select is the owning form; its Working image is the one read and replaced.
TFormPicEffect::TFormPicEffect(TFormPictureSelect* owner) : Form(owner), m_select(owner)
{
    setObjectName(QStringLiteral("FormPicEffect"));
    SetCaption(QStringLiteral("画像の調整"));
    Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
    Font.SetSize(9);
    ApplyFont();
    auto* root = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(1, 240);
    int row = 0;
    // Builds one label, bar and value row at the shared row counter, which it advances. Position
    // 100 is the neutral middle: position 130 means +30 and position 40 means -60.
    auto bar = [&](const QString& name, const QString& caption, QScrollBar*& sb, QLabel*& lb) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        sb = new QScrollBar(Qt::Horizontal, this);
        sb->setObjectName(name);
        sb->setRange(0, 200);
        sb->setValue(100);
        sb->setPageStep(10);
        sb->setSingleStep(1);
        // The arrow keys go the way the bar reads: right for more.
        sb->setInvertedControls(false);
        sb->setMinimumWidth(240);
        grid->addWidget(sb, row, 1);
        lb = new QLabel(QStringLiteral("0"), this);
        lb->setAlignment(Qt::AlignCenter);
        lb->setMinimumWidth(36);
        grid->addWidget(lb, row, 2);
        ++row;
    };
    bar(QStringLiteral("sbBri"), QStringLiteral("明るさ"), sbBri, lbBri);
    bar(QStringLiteral("sbR"), QStringLiteral("赤"), sbR, lbR);
    bar(QStringLiteral("sbG"), QStringLiteral("緑"), sbG, lbG);
    bar(QStringLiteral("sbB"), QStringLiteral("青"), sbB, lbB);
    lbBri->setObjectName(QStringLiteral("lbBri"));
    lbR->setObjectName(QStringLiteral("lbR"));
    lbG->setObjectName(QStringLiteral("lbG"));
    lbB->setObjectName(QStringLiteral("lbB"));
    root->addLayout(grid, 1);
    auto* buttons = new QVBoxLayout;
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    btInit = new QPushButton(QStringLiteral("最初\nから"), this);
    for (QPushButton* b : {btOK, btCancel, btInit}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(72);
        buttons->addWidget(b);
    }
    btInit->setMinimumHeight(44);
    buttons->addStretch(1);
    root->addLayout(buttons);
    // The window cannot be resized; its size is what the finished layout asks for.
    setFixedSize(sizeHint());

    connect(sbBri, &QScrollBar::valueChanged, this, [this](int v) { sbBriScroll(v); });
    // The three colour bars share one handler, which is told which bar moved.
    for (QScrollBar* b : {sbR, sbG, sbB})
        connect(b, &QScrollBar::valueChanged, this, [this, b](int v) { sbRScroll(b, v); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    connect(btInit, &QPushButton::clicked, this, [this] { btInitClick(); });
}

void TFormPicEffect::FormShow()
{
    btInit->setText(QStringLiteral("最初\nから"));
    // Centres the window on its own screen, or on the primary screen if it has none. For example,
    // a 1920-wide screen and a 400-wide frame give a left edge of 760.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect g = s->geometry();
        move(g.left() + (g.width() - frameGeometry().width()) / 2, g.top() + (g.height() - frameGeometry().height()) / 2);
    }
    ResetEffect();
}

void TFormPicEffect::ResetEffect()
{
    // Backup is taken before anything changes, and every later effect is computed from it.
    Backup = m_select->Working;
    for (QScrollBar* b : {sbBri, sbR, sbG, sbB}) {
        // Blocking signals keeps setValue from reaching the scroll handlers, which would apply an
        // effect during the reset.
        const QSignalBlocker block(b);
        b->setValue(100);
    }
    for (QLabel* l : {lbBri, lbR, lbG, lbB}) l->setText(QStringLiteral("0"));
    Brightness = Red = Green = Blue = 0;
}

void TFormPicEffect::sbBriScroll(int position)
{
    Brightness = position - 100;
    applyEffect();
    lbBri->setText(QString::number(Brightness));
}

void TFormPicEffect::sbRScroll(QScrollBar* bar, int position)
{
    // The moving bar's own position is used, and the other two are read as they stand, so all
    // three offsets are always refreshed together.
    Red = (bar == sbR ? position : sbR->value()) - 100;
    Green = (bar == sbG ? position : sbG->value()) - 100;
    Blue = (bar == sbB ? position : sbB->value()) - 100;
    applyEffect();
    lbR->setText(QString::number(Red));
    lbG->setText(QString::number(Green));
    lbB->setText(QString::number(Blue));
}

void TFormPicEffect::applyEffect()
{
    // With no Backup, as after FormClose, nothing is applied.
    if (Backup.isNull()) return;
    // The effect always starts from Backup, so moving brightness to 150 and then back to 120 gives
    // +20, not two effects stacked.
    m_select->Working = ApplyPictureEffect(Backup, Brightness, Red, Green, Blue);
    m_select->UpDown1Click();
    m_select->RepaintView();
}

void TFormPicEffect::restoreBackup()
{
    if (Backup.isNull()) return;
    m_select->Working = Backup;
    m_select->UpDown1Click();
    m_select->RepaintView();
}

void TFormPicEffect::btCancelClick()
{
    restoreBackup();
    SetModalResult(mrCancel);
}

void TFormPicEffect::btInitClick()
{
    // Restoring must come first: ResetEffect copies Working into Backup, so the new Backup becomes
    // the unadjusted picture.
    restoreBackup();
    ResetEffect();
}

void TFormPicEffect::FormClose(TCloseAction&)
{
    // Releasing Backup makes applyEffect and restoreBackup do nothing until the next show.
    Backup = QImage();
}

void TFormPicEffect::FormKeyDown(Word& key, TShiftState shift)
{
    // Only Shift, Alt and Ctrl are kept, so other state flags do not spoil the comparisons below.
    const TShiftState held = shift & (ShiftFlag::Shift | ShiftFlag::Alt | ShiftFlag::Ctrl);
    // Escape, or F4 with no modifier, cancels and restores the picture.
    if (key == VK_ESCAPE || (key == VK_F4 && held == TShiftState())) {
        btCancel->click();
        key = 0;
    } else if (key == VK_F4 && held == TShiftState(ShiftFlag::Alt)) {
        // The window's close command, where no window manager took it: the close box, which keeps
        // the effect.
        close();
        key = 0;
    }
}

/*
 * Builds the settings dialog from the table of config controls. Each tab page gets a form of
 * widgets made by control kind and kept in controls_ under their setting; the Text tab adds a font
 * list and a window colour preview. The constructor builds the pages, fills the font list, then
 * loads every value from the controller with signals blocked, and only after that connects the
 * widgets. From then on each user change goes straight to controller_.change or changeFont, and
 * slider moves also repaint the preview from the controller's values.
 */
#include "backends/qt/config_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "backends/qt/accessible_names.h"
#include "backends/qt/dialog_placement.h"
#include "core/sjis.h"
#include "core/version.h"
#include "shell/config_controls.h"

namespace veskar {

namespace {
// The length is passed explicitly because a string_view need not end in a null byte.
QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
// Font names are kept by the settings as CP932 bytes; they reach Qt by way of UTF-8.
QString fromCp932(const std::string& bytes) { return QString::fromStdString(cp932ToUtf8(bytes)); }

} // namespace

TForm11::TForm11(ConfigDialogController& controller, QWidget* parent)
    : QDialog(parent), controller_(controller) {
    setWindowTitle(text(config_text::kCaption));
    auto* tabs = new QTabWidget(this);
    // Every tab in sight: the dialog grows to fit them.
    tabs->setUsesScrollButtons(false);
    tabs->addTab(buildTab(static_cast<int>(ConfigTab::System)), text(config_text::kSystemTab));
    tabs->addTab(buildTab(static_cast<int>(ConfigTab::Sound)), text(config_text::kSoundTab));
    tabs->addTab(buildTab(static_cast<int>(ConfigTab::Text)), text(config_text::kTextTab));
    tabs->addTab(buildTab(static_cast<int>(ConfigTab::Answers)), text(config_text::kAnswersTab));
    // The program and its version above the notices.
    auto* notice = new QPlainTextEdit(QString::fromStdString(versionLine("Veskar")) + "\n\n" +
                                      text(config_text::kVorbisNotice));
    notice->setReadOnly(true);
    // The text box is the tab page itself, so it takes the tab's caption as its screen reader
    // name.
    notice->setAccessibleName(text(config_text::kNoticeTab));
    tabs->addTab(notice, text(config_text::kNoticeTab));

    auto* close = new QPushButton(text(config_text::kCloseButton));
    close->setDefault(true);
    // Closing only accepts the dialog: nothing is applied here, because every control has already
    // handed each change to the controller.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(bottom);
    // Runs after every page exists, so it reaches the close, voice and default buttons on all
    // tabs; check boxes already have names from makeControl and are skipped.
    nameButtonsByText(*this);

    // Must come before loadValues, which looks up the stored face in this list and adds it at the
    // top when it is absent.
    fillFontList();
    loadValues();
    // Only now: setting the controls above must not write anything.
    connectControls();
}

// Null for a setting that has no control in the dialog.
QWidget* TForm11::controlWidget(ConfigSetting setting) const {
    const auto it = controls_.find(setting);
    return it == controls_.end() ? nullptr : it->second;
}

QWidget* TForm11::makeControl(const ConfigControl& c) {
    QWidget* w = nullptr;
    switch (c.kind) {
    case ConfigControlKind::Choice: {
        auto* box = new QComboBox;
        for (std::string_view item : c.items)
            box->addItem(text(item));
        w = box;
        break;
    }
    case ConfigControlKind::CheckBox:
        w = new QCheckBox(text(c.caption));
        break;
    case ConfigControlKind::Volume:
    case ConfigControlKind::ColourLevel: {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(c.minimum, c.maximum);
        slider->setPageStep(c.kind == ConfigControlKind::Volume ? 300 : 16);
        slider->setSingleStep(c.kind == ConfigControlKind::Volume ? 50 : 1);
        // The width is 24 widths of the digit zero in the dialog's font, so sliders grow with the
        // font rather than staying a fixed number of pixels.
        slider->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);
        w = slider;
        break;
    }
    case ConfigControlKind::Speed: {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(c.minimum, c.maximum);
        // A page step and a tick of one each make every speed level a single notch.
        slider->setPageStep(1);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(1);
        // Auto levels count down to the fastest: that end goes right too.
        slider->setInvertedAppearance(c.fastestFirst);
        slider->setInvertedControls(c.fastestFirst);
        slider->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);
        w = slider;
        break;
    }
    case ConfigControlKind::Number: {
        auto* spin = new QSpinBox;
        spin->setRange(c.minimum, c.maximum); // typed values outside are clamped
        // Typing a value outside the range snaps it to the nearer end when editing ends: 150 in a
        // 0 to 100 box becomes 100.
        spin->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
        w = spin;
        break;
    }
    }
    w->setObjectName(text(c.name));
    // Grouped controls share captions with others ("ボイス"): the group tells them apart.
    w->setAccessibleName(c.group.empty() ? text(c.caption) : text(c.group) + " " + text(c.caption));
    controls_[c.setting] = w;
    return w;
}

// Ungrouped controls go into the form at the top. Each named group gets a group box with its own
// form, made on first use and added below in the order the groups first appear. The Text tab adds
// the font list first and the window colour row last.
QWidget* TForm11::buildTab(int tab) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    column->addLayout(form);
    std::map<std::string_view, QFormLayout*> groups;
    const auto groupLayout = [&](std::string_view name) {
        auto& g = groups[name];
        if (!g) {
            auto* box = new QGroupBox(text(name));
            g = new QFormLayout(box);
            column->addWidget(box);
        }
        return g;
    };

    // The font list is not in the control table, so it lives in fontList_ rather than controls_,
    // and loadValues and connectControls handle it on their own.
    if (tab == static_cast<int>(ConfigTab::Text)) {
        fontList_ = new QComboBox;
        fontList_->setObjectName("FontName");
        fontList_->setAccessibleName(text(config_text::kFontList));
        form->addRow(text(config_text::kFontList), fontList_);
    }
    for (const ConfigControl& c : configControls()) {
        if (static_cast<int>(c.tab) != tab) continue;
        QWidget* w = makeControl(c);
        QFormLayout* into = c.group.empty() ? form : groupLayout(c.group);
        if (c.kind == ConfigControlKind::CheckBox) {
            // A check box shows its own caption, so its row has no separate label.
            into->addRow(w);
        } else if (c.setting == ConfigSetting::Vol1) {
            // The voice volume stands beside the button that plays the sample.
            auto* voice = new QPushButton(text(config_text::kVoiceButton));
            connect(voice, &QPushButton::clicked, this, [this] { controller_.playVoiceSample(); });
            auto* row = new QHBoxLayout;
            row->addWidget(voice);
            row->addWidget(w, 1);
            into->addRow(row);
        } else if (c.kind == ConfigControlKind::Speed) {
            auto* row = new QHBoxLayout;
            row->addWidget(new QLabel(text(config_text::kSlow)));
            row->addWidget(w, 1);
            row->addWidget(new QLabel(text(config_text::kFast)));
            into->addRow(text(c.caption), row);
        } else {
            into->addRow(text(c.caption), w);
        }
        if (c.setting == ConfigSetting::CONFIG_MODE) w->setVisible(controller_.offersSimpleScreenSwitch());
        if (c.setting == ConfigSetting::TXBG_A2) {
            // Kept for the full-screen text layout, not offered to the player.
            w->setVisible(false);
            // Finds the caption label that addRow made, so the whole row disappears and not only
            // the slider.
            if (QWidget* label = into->labelForField(w)) label->setVisible(false);
        }
    }
    if (tab == static_cast<int>(ConfigTab::Text)) {
        // Reuses the window group's box when the colour sliders already created it, so the preview
        // and the default button sit under those sliders.
        QFormLayout* colours = groupLayout(config_text::kWindowGroup);
        preview_ = new QFrame;
        preview_->setFrameShape(QFrame::Box);
        preview_->setMinimumHeight(fontMetrics().height() * 2);
        preview_->setAutoFillBackground(true);
        auto* restore = new QPushButton(text(config_text::kDefaultButton));
        // After the controller resets the colour, loadValues refills every control with signals
        // blocked, so the reset is not sent back as changes. It also repaints the preview.
        connect(restore, &QPushButton::clicked, this, [this] {
            controller_.restoreWindowColour();
            loadValues();
        });
        auto* row = new QHBoxLayout;
        row->addWidget(preview_, 1);
        row->addWidget(restore);
        colours->addRow(row);
        column->addWidget(new QLabel(text(config_text::kTextNote)));
    }
    column->addStretch();
    return page;
}

// The controller's preferred faces come first in its order, then the Japanese families of the font
// database that are not already listed.
void TForm11::fillFontList() {
    QStringList names;
    for (const std::string& face : controller_.preferredFonts())
        names << fromCp932(face);
    for (const QString& family : QFontDatabase::families(QFontDatabase::Japanese)) {
        // Vertical faces are not for story text; a name the settings cannot
        // hold cannot be chosen either.
        if (family.startsWith('@') || names.contains(family)) continue;
        // An empty optional means the name has no CP932 form, so changeFont could never store it.
        if (!utf8ToCp932(family.toStdString())) continue;
        names << family;
    }
    fontList_->addItems(names);
}

void TForm11::loadValues() {
    for (auto& [setting, w] : controls_) {
        const QSignalBlocker block(w);
        const int v = controller_.value(setting);
        // An index outside the items leaves the box empty: a value of 5 with 3 items selects -1,
        // which the connected handler ignores.
        if (auto* box = qobject_cast<QComboBox*>(w))
            box->setCurrentIndex(v >= 0 && v < box->count() ? v : -1);
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            check->setChecked(v != 0);
        else if (auto* slider = qobject_cast<QSlider*>(w))
            slider->setValue(v);
        else if (auto* spin = qobject_cast<QSpinBox*>(w))
            spin->setValue(v);
    }
    {
        const QSignalBlocker block(fontList_);
        const QString face = fromCp932(controller_.fontName());
        int at = fontList_->findText(face);
        // A stored face that is not in the list is added at the top, so the current setting is
        // shown rather than replaced by another face.
        if (at < 0) {
            fontList_->insertItem(0, face);
            at = 0;
        }
        fontList_->setCurrentIndex(at);
    }
    // The slider handlers were blocked above, so the preview has to be repainted here.
    updatePreview();
}

void TForm11::connectControls() {
    for (auto& [setting, w] : controls_) {
        // A copy of the key for the lambdas to capture by value.
        const ConfigSetting s = setting;
        if (auto* box = qobject_cast<QComboBox*>(w))
            connect(box, &QComboBox::currentIndexChanged, this, [this, s](int i) {
                // The -1 of an emptied box is not passed on as a setting.
                if (i >= 0) controller_.change(s, i);
            });
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            connect(check, &QCheckBox::toggled, this,
                    [this, s](bool on) { controller_.change(s, on ? 1 : 0); });
        else if (auto* slider = qobject_cast<QSlider*>(w))
            connect(slider, &QSlider::valueChanged, this, [this, s](int v) {
                controller_.change(s, v);
                // Every slider repaints the preview, volume sliders included; only the colour
                // levels change it.
                updatePreview();
            });
        else if (auto* spin = qobject_cast<QSpinBox*>(w))
            connect(spin, &QSpinBox::valueChanged, this, [this, s](int v) { controller_.change(s, v); });
    }
    connect(fontList_, &QComboBox::currentTextChanged, this, [this](const QString& face) {
        // The face goes to the controller as CP932 bytes; a name with no CP932 form is dropped and
        // the setting keeps its old value.
        if (auto bytes = utf8ToCp932(face.toStdString())) controller_.changeFont(*bytes);
    });
}

void TForm11::updatePreview() {
    // preview_ stays null until the Text tab has been built.
    if (!preview_) return;
    QPalette p = preview_->palette();
    // Levels outside 0 to 255 are clamped: a stored 300 paints as 255.
    const auto level = [this](ConfigSetting s) { return std::clamp(controller_.value(s), 0, 255); };
    p.setColor(QPalette::Window, QColor(level(ConfigSetting::TXBG_R), level(ConfigSetting::TXBG_G),
                                        level(ConfigSetting::TXBG_B)));
    preview_->setPalette(p);
}

void TForm11::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base class has shown the dialog, when its frame geometry is known and can be
    // moved back onto the screen.
    keepInsideScreen(*this);
}

} // namespace veskar

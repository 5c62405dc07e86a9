#!/usr/bin/python3
"""Fault injection: does the suite catch the slips a developer makes?

Each mutant below replaces one piece of the program's source with a faulty
version, the kind of mistake that gets written and reviewed past: a boundary
off by one, a lost carry, a refused key let through, a cursor left in the
wrong place. The script copies the project once into a scratch folder and
builds it; then, for each mutant alone, it applies the change, rebuilds and
runs the whole CTest suite, and puts the original back. A mutant is caught
when a test fails, and survives when all pass; one that does not compile is
reported apart. The share caught is printed at the end.

The mutants of what exists only on Windows (the running-copy mark, the
setup program) are judged by scripts/test-windows.sh instead, which builds
for Windows and runs the tests and the setup program under Wine: some
minutes each. SOUNDSIZE_WINDOWS_TESTS=0 leaves them out.

The mutants of the web page (web/, and the core's WebAssembly module) are
judged by scripts/test-web.sh, which builds the page with Debian 13's
Emscripten and runs its tests in Node and in three browser engines
(Chromium, Firefox, WebKitGTK): about a minute each.
SOUNDSIZE_WEB_TESTS=0 leaves them out. The Linux build is made and tested
only when a mutant of it is chosen.

Takes tens of minutes, so it is not part of CI.
Usage: tests/mutants.py [scratch-folder] [name-filter]
The filter is a regular expression, searched for in each mutant's file and
reason: "ByteCountText|ResultPanel" runs the mutants of those two files.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# (file, original text, faulty text, why a developer might write it)
MUTANTS = [
    # The arithmetic.
    ("core/sound_size.cpp", "if (kilobyteCount > 1024)", "if (kilobyteCount >= 1024)",
     "the unit boundary off by one: exactly 1024 KB shown as 1 MB"),
    ("core/sound_size.cpp", "return {kilobyteCount / 1024, megabytes};", "return {kilobyteCount / 1000, megabytes};",
     "a decimal megabyte"),
    ("core/sound_size.cpp", "return durationSeconds * frequency * channels * bits / 8;",
     "return durationSeconds * frequency * channels * std::ceil(bits / 8);",
     "a 4-bit sample counted as a whole byte"),
    ("core/sound_size.cpp", "    digit[0] = '1';\n    return true;", "    return true;",
     "a carry out of the first digit leaves it 0"),
    ("core/sound_size.cpp", "if (digits.digit[significant] >= '5' && roundUp(digits.digit, significant))\n        ++digits.exponent;",
     "if (digits.digit[significant] >= '5')\n        roundUp(digits.digit, significant);",
     "a carry out of the first digit does not raise the exponent"),
    ("core/sound_size.cpp", "if (digits.digit[significant] >= '5'", "if (digits.digit[significant] > '5'",
     "the 15-digit cut rounds a half down"),
    ("core/sound_size.cpp", "while (count > 1 && digits.digit[count - 1] == '0')",
     "while (count > 2 && digits.digit[count - 1] == '0')", "one trailing zero kept"),
    ("core/sound_size.cpp", "out = std::copy(decimalSeparator.begin(), decimalSeparator.end(), out);",
     "*out++ = decimalSeparator.front();", "a separator of more than one byte written in part"),
    ("core/sound_size.cpp", "    if (at == integerStart)\n        return std::nullopt;\n", "",
     "a number without integer digits accepted"),
    ("core/sound_size.cpp", "    while (at < text.size() && text[at] == ' ')\n        ++at;\n    if (at != text.size())",
     "    if (at != text.size())", "trailing blanks (empty places at the end) refused"),
    ("core/sound_size.cpp", "(text[at] == 'e' || text[at] == 'E')", "(text[at] == 'e')",
     "a capital exponent letter refused"),
    ("core/sound_size.cpp", "    if (exponentNegative)\n        exponent = -exponent;\n", "",
     "the exponent's sign lost when telling an overflow from an underflow"),
    ("core/sound_size.cpp", "text.substr(at).starts_with(decimalSeparator)", "text.substr(at).starts_with(decimalSeparator.substr(0, 1))",
     "a separator of more than one byte matched by its first byte"),
    ("core/sound_size.cpp", "\"%.17e\"", "\"%.16e\"",
     "the C library asked for 17 significant digits, not 18, before the cut to 15"),
    ("core/sound_size.cpp", "if (errno == ERANGE && (value == 0 || std::isinf(value)))", "if (errno == ERANGE)",
     "a subnormal reading by strtod taken for an underflow to zero"),
    # The reading of the core's tables of cases (tests/cases/*.json), which
    # the core's tests take their rows from (tst_sound_size checks it on
    # tables of its own).
    ("tests/tst_sound_size.cpp", "    case Kind::Number:\n        if (!value.isDouble())\n            return std::nullopt;\n",
     "    case Kind::Number:\n", "a number written as a string in the cases read as 0"),
    ("tests/tst_sound_size.cpp", "if (!value.isDouble() || number != std::trunc(number) ||", "if (!value.isDouble() ||",
     "a fraction in the cases read as an int, cut short"),
    ("tests/tst_sound_size.cpp",
     "        for (const QString &key : object.keys())\n            if (!known.contains(key))\n",
     "        for (const QString &key : object.keys())\n            if (false)\n",
     "a misspelt column in the cases passed over, its value never read"),
    ("tests/tst_sound_size.cpp", "        if (names.contains(name))\n", "        if (false)\n",
     "two cases of one name, where QTest would run both under one"),
    ("tests/tst_sound_size.cpp", " || table.value(u\"cases\").toArray().isEmpty())", ")",
     "a table of no cases read as one that passes"),
    ("tests/tst_sound_size.cpp", "Cases{{}, path + QStringLiteral(\": \") + why}", "Cases{{}, why}",
     "an unreadable table of cases that does not say which file it is"),
    # The spin boxes.
    ("ui/StepSpinBox.cpp", "QSpinBox::stepBy(std::clamp(steps, -1, 1));", "QSpinBox::stepBy(steps);",
     "Qt's steps of ten with Ctrl let through"),
    ("ui/StepSpinBox.cpp", "if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)",
     "if (event->key() == Qt::Key_PageUp)", "PageDown let through"),
    ("ui/StepSpinBox.cpp", "if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut))",
     "if (event->matches(QKeySequence::Cut))", "paste let through"),
    ("ui/StepSpinBox.cpp", "if (typesText(event) || event->key() == Qt::Key_Backspace)", "if (typesText(event))",
     "Backspace let through"),
    ("ui/StepSpinBox.cpp", "    if (text.isEmpty())\n        return minimum();", "    if (text.isEmpty())\n        return maximum();",
     "an emptied box read as its maximum"),
    ("ui/StepSpinBox.cpp", "static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton",
     "static_cast<QMouseEvent *>(event)->button() == Qt::RightButton", "middle-click paste let through"),
    ("ui/StepSpinBox.cpp", "    if (event->type() == QEvent::InputMethod) {", "    if (false) {",
     "an input method's text let into a spin box"),
    # The free entry.
    ("ui/MaskedDigitEdit.cpp", "shown[--cursor] = emptyPlace;", "shown[cursor - 1] = emptyPlace;",
     "Backspace leaves the cursor where it was"),
    ("ui/MaskedDigitEdit.cpp", "if (c.isDigit() && c.unicode() < 128 && cursor < places)",
     "if (c.isDigit() && cursor < places)", "digits of other scripts written into the field"),
    ("ui/MaskedDigitEdit.cpp", "return shown.mid(start).replace(emptyPlace, u' ');", "return shown.mid(start).remove(emptyPlace);",
     "an empty place between digits closed up, as Qt's own mask reads it"),
    ("ui/MaskedDigitEdit.cpp", "setText(shown.rightJustified(places, emptyPlace));", "setText(shown.leftJustified(places, emptyPlace));",
     "a text put into the field left-aligned"),
    ("ui/MaskedDigitEdit.cpp", "        shown[i] = emptyPlace;\n    return selectionStart();",
     "        shown[i] = emptyPlace;\n    return selectionEnd();", "typing over a selection writes after it"),
    ("ui/MaskedDigitEdit.cpp", "const int cursor = enteredBefore ? cursorPosition() : 0;", "const int cursor = cursorPosition();",
     "a new field entered at its end"),
    ("ui/MaskedDigitEdit.cpp", "    copy();\n    emptyPlaces(false);", "    emptyPlaces(false);",
     "cut empties the free entry's places without copying them"),
    ("ui/FittingLineEdit.cpp", "    setCursorPosition(cursor);\n", "",
     "Qt's select-all on Tab left in place in the result box"),
    ("ui/MaskedDigitEdit.cpp", "    if (text() == shown)\n        setCursorPosition(cursor);", "    setCursorPosition(cursor);",
     "the cursor placed in the text the change handler put in instead (the snap back to 1)"),
    ("ui/FittingLineEdit.cpp",
     "    while (points > 4 && QFontMetrics(fitted).horizontalAdvance(text()) > available)\n        fitted.setPointSizeF(points -= 0.25);\n",
     "", "the result's font shrunk in proportion alone, its glyphs' rounded widths left uncorrected"),
    # The window.
    ("ui/Unit1.cpp", "if (auto *button = qobject_cast<QRadioButton *>(candidate))",
     "if (auto *button = next ? qobject_cast<QRadioButton *>(candidate) : nullptr)",
     "Backtab enters a group of choices at its last button, not the checked one"),
    ("ui/Unit1.cpp", "if (auto *button = qobject_cast<QRadioButton *>(candidate))",
     "if (auto *button = next ? nullptr : qobject_cast<QRadioButton *>(candidate))",
     "Tab enters a group of choices at its first button, not the checked one"),
    ("ui/Unit1.ui", "    <tabstop>Edit1</tabstop>\n    <tabstop>BitBtn1</tabstop>",
     "    <tabstop>BitBtn1</tabstop>\n    <tabstop>Edit1</tabstop>", "the \"?\" button before the result in the Tab order"),
    ("ui/Unit1.cpp", "stored.channels = ui->stereo->isChecked() ? 2 : 1;", "stored.channels = ui->RadioButton3->isChecked() ? 1 : 1;",
     "mono and stereo alike"),
    ("ui/Unit1.cpp", "{ui->f5, 11000}", "{ui->f5, 11025}", "a preset written as the CD family's rate"),
    ("ui/Unit1.cpp", "            ui->MaskEdit1->setFieldText(QStringLiteral(\"1\"));\n", "",
     "an unreadable entry left as it is"),
    ("ui/Unit1.cpp", "        ui->MaskEdit1->setEnabled(false);\n", "", "the free entry not greyed out"),
    ("ui/Unit1.cpp", "ui->minutes->value() * 60 + ui->seconds->value()", "ui->minutes->value() * 60 + ui->seconds->value() % 59",
     "seconds wrapped at 59"),
    ("ui/Unit1.cpp", "    ui->Edit1->setToolTip(exact);\n", "", "the exact size not shown"),
    ("ui/Unit1.cpp", "    aboutBox = box;\n", "", "the window forgets the About box it is given"),
    ("app/main.cpp", "    calculatorWindow.setAboutBox(new TAboutBox(&calculatorWindow));",
     "    new TAboutBox(&calculatorWindow);", "the program's About box made but not given to the window"),
    ("ui/ByteCountText.cpp", "(lastTwo < 12 || lastTwo > 14)", "(lastTwo < 12 || lastTwo > 13)",
     "\"14 байта\": the teens' plural ends one early"),
    ("ui/ByteCountText.cpp", "const bool whole = bytes == std::floor(bytes);", "const bool whole = true;",
     "a half byte rounded away"),
    ("ui/ByteCountText.cpp", "static_cast<long long>(std::fmod(std::floor(bytes), 100))",
     "static_cast<long long>(std::floor(bytes))", "\"112 байта\": the teens told from the whole count, not its last two digits"),
    ("ui/ByteCountText.cpp", "(last >= 2 && last <= 4 &&", "(last >= 2 && last <= 5 &&",
     "\"25 байта\": the few form run on to 5"),
    ("ui/ByteCountText.cpp", "const bool fewForm = !whole || (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14));",
     "const bool fewForm = (!whole || (last >= 2 && last <= 4)) && (lastTwo < 12 || lastTwo > 14);",
     "\"12.5 байт\": the teens' exception applied to a fraction"),
    ("ui/FittingLineEdit.cpp", "        if (font() != fullFont)\n            setFont(fullFont);\n", "",
     "the result's font stays shrunk after a long result gives way to a short one"),
    ("ui/ResultPanel.cpp", "return shown ? shown->text() + u' ' + text() : text();", "return shown ? shown->text() : text();",
     "the result read without its unit"),
    ("ui/ResultPanel.cpp", "if (now == announced || !display())", "if (!display())",
     "the result announced again when a recalculation gives the same reading"),
    ("ui/ResultPanel.cpp", "QAccessibleTextUpdateEvent update(display(), 0, announced, now);",
     "QAccessibleTextUpdateEvent update(display(), 0, announced, display()->text());",
     "the result announced without its unit"),
    ("ui/DesignScale.cpp", "return factor > 1 ? factor + 0.01 : 1.0;", "return 1.0;", "the design not scaled with the font"),
    ("ui/DesignScale.cpp", "demands.push_back({effectiveIndent(label) + reach, contents.right() - children.right() - clearance, extent});",
     "demands.push_back({effectiveIndent(label) + reach, contents.right() - children.right(), extent});",
     "the unit allowed to touch the result box"),
    ("ui/ScreenPlacement.cpp", "    centreOnScreen(window);\n    new FrameWatcher(window);", "    centreOnScreen(window);",
     "centred before the window manager's frame exists"),
    ("ui/LegibleColour.cpp", "if (contrastRatio(wanted, background) >= legibleContrast)", "if (contrastRatio(wanted, background) >= 1)",
     "pure blue kept on a dark scheme"),
    ("ui/LegibleColour.cpp",
     "return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);",
     "return channel;", "the contrast taken from the colours' stored values, not linearised"),
    ("ui/LegibleColour.cpp",
     "return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);",
     "return std::pow(channel, 2.2);", "sRGB's curve taken as a plain power of 2.2"),
    ("ui/LegibleColour.cpp",
     "return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());",
     "return 0.299 * linear(colour.redF()) + 0.587 * linear(colour.greenF()) + 0.114 * linear(colour.blueF());",
     "the luminance weighted as television's luma (Rec. 601), not sRGB's"),
    ("ui/LegibleColour.cpp", "return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);",
     "return std::max(one, other) / std::min(one, other);", "the contrast ratio without its flare term"),
    ("ui/LegibleColour.cpp",
     "return std::all_of(backgrounds.begin(), backgrounds.end(),\n                           [&](const QColor &background) { return contrastRatio(colour, background) >= ratio; });",
     "return std::any_of(backgrounds.begin(), backgrounds.end(),\n                           [&](const QColor &background) { return contrastRatio(colour, background) >= ratio; });",
     "a boundary's colour standing out from one side of it only"),
    ("ui/FusionContrastStyle.cpp", "constexpr double aimedContrast = boundaryContrast + 0.1;",
     "constexpr double aimedContrast = 2.5;", "the boundaries mixed too weakly, to 2.5:1"),
    ("ui/FusionContrastStyle.cpp", "constexpr double aimedRingContrast = boundaryContrast + 1;",
     "constexpr double aimedRingContrast = aimedContrast;", "a radio button's ring aimed as a straight frame, its antialiased pixels weaker"),
    ("ui/FusionContrastStyle.cpp", "    if (!drawing->inherits(\"QFusionStyle\"))\n        return;\n", "",
     "the stronger boundaries put over Breeze and every other style too"),
    ("ui/FusionContrastStyle.cpp", "    while (const auto *proxy = qobject_cast<const QProxyStyle *>(drawing))\n        drawing = proxy->baseStyle();\n",
     "", "qt6ct's style over Fusion taken for a style of its own, left weak"),
    ("ui/FusionContrastStyle.cpp", "    if (!(option.state & QStyle::State_Enabled))\n        return palette;\n", "",
     "a disabled control's frame strengthened as an enabled one's"),
    ("ui/FusionContrastStyle.cpp",
     "    if (!standsOut(fusionFocus(palette.color(QPalette::Highlight)), {window, inside}, aimed))",
     "    if (false)", "the focus marks of fields and buttons left in Fusion's faint highlight"),
    ("ui/FusionContrastStyle.cpp", "        painter->setPen(focusColour(palette, fill, aimedContrast));",
     "        painter->setPen(Qt::NoPen);", "the focus frame round a radio button's caption left translucent"),
    ("ui/FusionContrastStyle.cpp", "        // Fusion's frame is a picture, the same grey on every palette.\n        if (!enabled)\n            break;",
     "        break;", "the group box's frame left as Fusion's faint picture"),
    ("ui/LegibleColour.cpp", "        if (contrastRatio(standIn, background) > contrastRatio(best, background))\n            best = standIn;\n",
     "", "the wanted colour moved toward legibility where a stand-in already reads better"),
    ("ui/LegibleColour.cpp", "const QColor extreme = contrastRatio(Qt::white, background) > contrastRatio(Qt::black, background)",
     "const QColor extreme = true", "an unreadable colour always lightened, on a light background too"),
    ("ui/Unit2.cpp", "if (mouse->button() == Qt::LeftButton && ui->Comments->rect().contains(mouse->position().toPoint()))",
     "if (mouse->button() == Qt::LeftButton)", "a release outside the address after a press on it still opens it"),
    ("ui/Unit2.cpp", "    QDesktopServices::openUrl(QUrl(ui->Comments->text()));",
     "    if (!QDesktopServices::openUrl(QUrl(ui->Comments->text())))\n        reject();",
     "the About box closed when the address cannot be opened"),
    ("ui/Unit2.cpp", "ui->Comments->setCursor(Qt::PointingHandCursor);", "ui->Comments->setCursor(Qt::IBeamCursor);",
     "the wrong cursor over the address"),
    ("app/StartupMessagesUnix.cpp", "    if (type == QtFatalMsg)\n        noDisplay();\n", "",
     "Qt's abort when no display can be reached"),
    ("resources/icon_pixels.cpp", "image.pixel(x, y)", "image.pixel(y, x)", "the icon's pixels written column by column"),
    ("ui/ProgramIcon.cpp", "image.size, QImage::Format_ARGB32)", "image.size, QImage::Format_RGBA8888)",
     "the icon's pixels read in the wrong byte order"),
    # Pasting into the free entry.
    ("ui/MaskedDigitEdit.cpp", "        typeText(QApplication::clipboard()->text());\n        return;",
     "        QLineEdit::keyPressEvent(event);\n        return;", "Qt's own paste, which inserts and shifts the places"),
    ("ui/MaskedDigitEdit.cpp", "        else\n            refused = true;", "        else {\n            refused = true;\n            break;\n        }",
     "a refused character ends the paste"),
    # The unit's room beside the result box.
    ("ui/DesignScale.cpp", "reach = std::max(reach, rightAlignedInkReach(label->font(), text));",
     "reach = std::max(reach, label->fontMetrics().horizontalAdvance(text));", "the unit's advance taken for its ink"),
    ("ui/DesignScale.cpp", "demands.push_back({effectiveIndent(label) + reach,", "demands.push_back({reach,",
     "the framed label's indent forgotten"),
    # A push button's caption in a style that leaves it little room.
    ("ui/DesignScale.cpp",
     "radio ? inkHeight(metrics)\n                                    : centredCaptionRoom(button->font(), button->text(), button->devicePixelRatioF());",
     "inkHeight(metrics);", "a button's caption measured as a whole line, which scales the design up for \"?\""),
    ("ui/DesignScale.cpp", "while (room < 4 * metrics.height() && !centredCaptionFitsEverywhere(font, text, room, devicePixelRatio))",
     "while (false)",
     "a button's caption measured by its ink's height alone, wherever the centring puts it"),
    ("ui/DesignScale.cpp", "button->text(), button->devicePixelRatioF());", "button->text(), 1.0);",
     "a button's caption measured in logical pixels on a scaled screen"),
    ("ui/DesignScale.cpp", "phase < 8 && !isWholeNumber", "phase < 1 && !isWholeNumber",
     "a button's top between device pixels never tried"),
    ("ui/DesignScale.cpp", "return std::all_of(phases.begin()", "return std::any_of(phases.begin()",
     "a room that fits one phase taken for all"),
    ("ui/DesignScale.cpp", "const int margin = 4 * metrics.height();", "const int margin = 0;",
     "the measuring canvas's edge cutting the ink as the room does"),
    # What screen readers are told.
    ("ui/WindowAccessible.cpp", "return new QAccessibleWidget(widget, QAccessible::Window);",
     "return new QAccessibleWidget(widget);", "the window left as Qt's nameless client area"),
    ("ui/WindowAccessible.cpp", "|| object->metaObject()->superClass() != &QWidget::staticMetaObject)", ")",
     "every window made a plain window, dialogs too"),
    # What a screen reader asks a text field: the word, sentence or line
    # before, at and after an offset, which must always return.
    ("ui/BoundedTextInterface.cpp", "    if (walksForward && offset > 0 && offset == characterCount())\n        --offset;\n", "",
     "the word at the end of the text answered as Qt does, which never returns"),
    ("ui/BoundedTextInterface.cpp", "    else if (offset == -1)\n        offset = length;\n", "",
     "-1, the end, taken for an offset outside the text"),
    ("ui/BoundedTextInterface.cpp", "    if (offset == -2)\n        offset = cursorPosition();\n    else if", "    if",
     "-2, the cursor, taken for an offset outside the text"),
    ("ui/BoundedTextInterface.cpp", "    if (*startOffset < 0 || *endOffset < 0)\n        return noItem(startOffset, endOffset);\n    return item;",
     "    return item;", "half an item (-1 to 0) passed on where there is none before the offset"),
    ("ui/StepSpinBox.cpp", "    exposeTextFieldsSafely();\n", "",
     "the duration boxes left with Qt's interface, which hangs at the end of the text"),
    ("ui/MaskedDigitEdit.cpp", "    exposeTextFieldsSafely();\n", "",
     "the free entry left with Qt's interface, which hangs at the end of the text"),
    ("ui/ResultPanel.cpp", "public QAccessibleWidget, public BoundedTextInterface", "public QAccessibleWidget, public QAccessibleTextInterface",
     "the result box's text answered by Qt's default, which hangs at the end of the text"),
    ("ui/SpinBoxAccessible.cpp", "        return field.interface_cast(type);", "        return nullptr;",
     "the duration boxes without a text interface"),
    ("ui/LinkLabel.cpp", ": QAccessibleWidget(label, QAccessible::Link)", ": QAccessibleWidget(label, QAccessible::StaticText)",
     "the address announced as a plain label"),
    ("ui/LinkLabel.cpp", "emit label()->linkActivated(label()->text());", "label()->setFocus();",
     "the screen reader's press only focuses the address"),
    ("ui/LinkLabel.cpp", "        else if (label()->isEnabled())\n", "        else\n",
     "a disabled address followed by the screen reader's press"),
    ("ui/Unit2.cpp", "ui->Version->setAccessibleName(QStringLiteral(\"Program \") + ui->Version->text().toLower());", "",
     "the two-word version line skipped when the dialog is read out"),
    ("ui/Unit2.ui", "<string>Opens in your web browser; press Space</string>", "<string>Opens in your web browser</string>",
     "the address's description no longer says how to follow it"),
    ("ui/Unit2.cpp", "    ui->OKButton->setFocus();\n", "",
     "the About box left to give the focus to its first control, not to OK"),
    # The About box's focus frame.
    ("ui/FocusFrameButton.cpp", "    if (hasFocus())\n        paintFocusFrame(this, QPalette::ButtonText, bevelWidth);",
     "    paintFocusFrame(this, QPalette::ButtonText, bevelWidth);", "OK framed whether or not it has the focus"),
    ("ui/LinkLabel.cpp", "    if (hasFocus())\n        paintFocusFrame(this, QPalette::WindowText, 0);",
     "    paintFocusFrame(this, QPalette::WindowText, 0);", "the address framed whether or not it has the focus"),
    ("ui/FocusFrameButton.cpp", "    if (hasFocus())", "    if (hasFocus() || isDefault())",
     "the default button framed as if it had the focus"),
    ("ui/FocusFrameButton.cpp", "paintFocusFrame(this, QPalette::ButtonText, bevelWidth);",
     "paintFocusFrame(this, QPalette::WindowText, bevelWidth);", "OK's frame in the window's text colour, not its caption's"),
    ("ui/LinkLabel.cpp", "paintFocusFrame(this, QPalette::WindowText, 0);", "paintFocusFrame(this, QPalette::Text, 0);",
     "the address's frame in an edit field's text colour, not the address's own"),
    ("ui/FocusFrameButton.cpp", "constexpr int bevelWidth = 4;", "constexpr int bevelWidth = 0;",
     "OK's frame drawn over its bevel"),
    ("ui/FocusFrame.cpp", "-inset - 1, -inset - 1)", "-inset, -inset)",
     "the frame's right and bottom edges a pixel out, off the address's edge"),
    # The scripts' helpers (scripts/lib/), judged by their shell tests.
    ("scripts/lib/exits.sh", '        "${exit_words[@]:end:count}" || true', "        ${exit_words[*]:end:count} || true",
     "a clean-up's words run unquoted: a path with a blank or a quote split apart"),
    ("scripts/lib/exits.sh", '    exit_words+=("$@")', '    exit_words+=("$*")',
     "a clean-up kept as one string of all its words"),
    ("scripts/lib/exits.sh", '"${exit_words[@]:end:count}" || true', '"${exit_words[@]:end:count}"',
     "a failing clean-up stops the ones registered before it"),
    ("scripts/lib/exits.sh", '[ -z "${soundsize_exits_loaded:-}" ] || return 0\n', "",
     "the helpers sourced a second time forget the clean-ups registered"),
    ("scripts/lib/exits.sh", '    "$@" 2>/dev/null\n', '    "$@"\n', "quietly lets a clean-up's complaints through"),
    ("scripts/lib/exits.sh", '        ended_status "$2" "$what"\n        return\n', '        ended_status "$2" "$what" || true\n        return\n',
     "within's wait for a child loses the child's exit status"),
    ("scripts/lib/exits.sh", '            kill "$2" 2>/dev/null || true\n            fail', '            fail',
     "within's wait past its limit leaves the child running"),
    ("scripts/lib/x11.sh", '    export DBUS_SESSION_BUS_ADDRESS=disabled:\n', '',
     "the programs on a test's X display left to find a session bus, which dbus-launch starts and records in the home"),
    ("scripts/lib/steps.sh", '            await_step "${beside_pids[i]}" "${beside_names[i]}" || status=$?\n',
     '            await_step "${beside_pids[i]}" "${beside_names[i]}" || true\n',
     "a step that failed beside the others reported as passed"),
    ("scripts/lib/steps.sh", '            kill -TERM -- "-$step" 2>/dev/null || true\n',
     '            kill -TERM "$step" 2>/dev/null || true\n',
     "a step past its limit stopped without what it started"),
    ("scripts/lib/steps.sh", '        set -m\n', '',
     "a step run beside the others in the script's own process group: what it started outlives the script"),
    ("scripts/lib/steps.sh", '    if [ "${#failed[@]}" -ne 0 ]; then', '    if [ "${#failed[@]}" -gt 1 ]; then',
     "the wait for the steps passing when one of them failed"),
    ("scripts/lib/x11.sh", """--startup "touch '${ready//\\'/\\'\\\\\\'\\'}'\"""", '--startup "touch $ready"',
     "openbox's start-up command given the temporary folder's path unquoted"),
    ("scripts/lib/packages.sh", '        [ -z "${as_packaged[$file]:-}" ] || continue\n', "",
     "a file in /etc/apt as its package has it taken for the scripts' write"),
    ("scripts/lib/packages.sh", "as_packaged[${line:12}]=", "as_packaged[${line:13}]=",
     "the path in dpkg --verify's report read a character short: an edited packaged file passes"),
    ("scripts/lib/packages.sh", "\\( -type f -o -type l \\)", "-type f", "a link in /etc/apt turned elsewhere goes unseen"),
    ("scripts/setup.sh", 'cmake -S "$source_dir" -B', 'cmake -S "$repo" -B',
     "the build configured from the tree's own path, which CMake's tools cannot take when it holds a double quote"),
    ("scripts/setup.sh", "build_dir=${SOUNDSIZE_BUILD_DIR:-$source_dir/build}", "build_dir=${SOUNDSIZE_BUILD_DIR:-$repo/build}",
     "the build folder reached by the tree's own path, which CMake cannot build in when it holds a double quote"),
    ("scripts/lib/web-build.sh", 'web_build "$source_dir" "$web_build_dir"', 'web_build "$repo" "$web_build_dir"',
     "the web page configured from the tree's own path, which Emscripten's CMake cannot take when it holds a double quote"),
    ("scripts/lib/debian13.sh", '        *) folders+=("$git_folder") ;;', "        *) ;;",
     "the repository that a git worktree belongs to left out of the Debian 13 root, where git then finds no history"),
    ("scripts/lib/debian13.sh", '        exec unshare --pid -- /usr/bin/perl "$first" outside',
     '        exec /usr/bin/perl "$first" outside',
     "the Debian 13 root's processes left in this machine's PID namespace, where the browsers outlive an ended run"),
    ("scripts/lib/debian13.sh", "as_root setpriv --pdeathsig TERM -- unshare", "as_root unshare",
     "the root's processes not told of their caller's end: a killed script leaves its browsers running"),
    ("scripts/lib/first_process.pl", "        kill $signal, $child if $child;\n", "",
     "a signal to the root's first processes not passed on to the command"),
    ("scripts/lib/first_process.pl", "    finish(0, WTERMSIG($status));", "    finish(128 + WTERMSIG($status), 0);",
     "a command in the Debian 13 root ended by a signal reported as an exit status"),
    # The address's text document, built when the box first shows.
    ("ui/Unit2.ui", "        <property name=\"accessibleDescription\">\n          <string>Opens in your web browser; press Space",
     "        <property name=\"focusPolicy\">\n          <enum>Qt::TabFocus</enum>\n        </property>\n"
     "        <property name=\"accessibleDescription\">\n          <string>Opens in your web browser; press Space",
     "the address given the Tab focus in its design, which builds its text document at start-up"),
    ("ui/LinkLabel.cpp", "    if (focusPolicy() != Qt::TabFocus) {\n        setFocusPolicy(Qt::TabFocus);",
     "    if (focusPolicy() != Qt::TabFocus) {", "the address never given the Tab focus"),
    ("ui/LinkLabel.cpp", "        const QString shown = text();\n        clear();\n        setText(shown);\n", "",
     "the address drawn without its document until it first takes the focus"),
]

# Judged under Wine by scripts/test-windows.sh (its upgrade test meets a
# running copy, upgrades from an older version and repairs).
WINDOWS_MUTANTS = [
    ("app/main.cpp", "    const RunningCopyMark runningCopy;", "    RunningCopyMark{};",
     "the running-copy mark made and dropped at once: the setup replaces a running program's files"),
    # (Leaving SetErrorLevel out is no slip: NSIS's Quit ends with 2 too.)
    ("resources/windows/installer.nsi.in", "            SetErrorLevel 2\n            Quit", "            SetErrorLevel 0\n            Quit",
     "a silent setup that meets a running copy reports success"),
    ("resources/windows/installer.nsi.in",
     "all in place.\n    ClearErrors\n",
     "all in place.\n    CopyFiles /SILENT \"$PLUGINSDIR\\${LIST_NAME}\" \"$INSTDIR\\${LIST_NAME}\"\n    ClearErrors\n",
     "the new file list written before the old one is read: an upgrade leaves the older version's files"),
    ("resources/windows/installer.nsi.in", "InstallDirRegKey HKLM \"${UNINSTALL_KEY}\" \"InstallLocation\"\n", "",
     "an upgrade installs into the default folder, not the one the user chose"),
    # Noto Sans's descenders reach the last row of its line under GDI (the
    # captions' ink checks of tst_layout_and_fonts under Wine).
    ("ui/DesignScale.cpp",
     "    for (const QString &text : {label->text(), label->property(\"widestText\").toString()})\n"
     "        if (!centredCaptionFitsEverywhere(label->font(), text, contents.height(), label->devicePixelRatioF()))\n"
     "            captionHeight = std::max(captionHeight, centredCaptionRoom(label->font(), text, label->devicePixelRatioF()));\n",
     "", "a label's caption measured as its line less the outermost rows, which cuts a descender off a room a row short"),
    # What a Windows screen reader reads (tests/windows/uia_walk.cpp).
    ("ui/ResultPanel.cpp", ": QAccessibleWidget(display, QAccessible::EditableText)",
     ": QAccessibleWidget(display, QAccessible::StaticText)",
     "the result offered as plain text: a screen reader's Tab stop that is no edit"),
    ("ui/Unit1.ui", "    <tabstop>minutes</tabstop>\n    <tabstop>seconds</tabstop>",
     "    <tabstop>seconds</tabstop>\n    <tabstop>minutes</tabstop>",
     "the seconds before the minutes in the Tab order"),
    ("ui/Unit1.ui", "<number>59</number>\n        </property>\n        <property name=\"accessibleName\">\n          <string>Сек</string>",
     "<number>59</number>\n        </property>\n        <property name=\"accessibleName\">\n          <string>Сек.</string>",
     "the seconds' spinner named with a full stop, unlike its label"),
    # The result box's focus mark, which only Windows' style leaves out.
    ("ui/FittingLineEdit.cpp", "        option->state &= ~QStyle::State_ReadOnly;",
     "        option->state |= QStyle::State_HasFocus;",
     "the result box drawn as focused but still read-only: Windows' style shows no mark"),
    ("ui/FittingLineEdit.cpp", "    if (hasFocus())\n        option->state &= ~QStyle::State_ReadOnly;",
     "    if (!hasFocus())\n        option->state &= ~QStyle::State_ReadOnly;",
     "the focus test turned round: the mark drawn on the box without the focus"),
    ("ui/FittingLineEdit.cpp", "    QLineEdit::initStyleOption(option);\n    if (hasFocus())",
     "    if (hasFocus())\n        option->state &= ~QStyle::State_ReadOnly;\n    QLineEdit::initStyleOption(option);\n    if (false)",
     "the read-only state cleared before Qt fills the option in, which sets it again"),
]


# Judged by scripts/test-web.sh: the page in Chromium, Firefox and WebKitGTK, the module in Node.
WEB_MUTANTS = [
    ("web/tests/webkit_watch.mjs", "if (what !== 'quit' && browser !== undefined && processEnded(browser))",
     "if (what !== 'quit' && browser !== undefined && false)",
     "a WebKitGTK page whose MiniBrowser has ended waits on its driver, which waits for ever"),
    ("web/tests/webkit_engine.mjs", "    executor.execute = (command) => watch.guard(execute(command), command.getName());\n", "",
     "WebKitGTK's commands sent unwatched: a lost driver or browser holds the test until the runner's limit"),
    ("web/tests/webkit_engine.mjs", "(major === oldestVersion[0] && minor < oldestVersion[1])",
     "(major === oldestVersion[0] && minor <= oldestVersion[1])",
     "the oldest WebKitGTK the tests take refused itself"),
    ("web/site/calculator.js", "['f4', 22000]", "['f4', 22050]",
     "the page's 22000 button gives the common 22050"),
    ("web/site/calculator.js", "(spinValue(element('minutes')) * 60 + spinValue(element('seconds')))",
     "(spinValue(element('minutes')) + spinValue(element('seconds')) * 60)",
     "the page's minutes and seconds swapped"),
    ("web/site/calculator.js", "            freeEntry.value = '1';\n", "",
     "the page's unreadable free entry used as 1 Hz but left empty"),
    ("web/site/calculator.js", "        freeEntry.disabled = true;\n", "",
     "the page's free entry left enabled after a preset"),
    ("web/site/calculator.js", "return Number.isNaN(value) ? Number(input.min) : value;",
     "return Number.isNaN(value) ? Number(input.max) : value;", "the page's emptied duration box read as its maximum"),
    ("web/site/calculator.js", "if (typed || event.key === 'Backspace')", "if (typed)",
     "Backspace let into the page's duration boxes"),
    ("web/site/calculator.js", "if (event.data !== null && !/^[0-9]*$/.test(event.data))",
     "if (event.data !== null && !/^[0-9 ]*$/.test(event.data))", "blanks typed into the page's free entry"),
    ("web/site/calculator.js", "            input.dispatchEvent(new Event('input', { bubbles: true }));\n", "",
     "the page's step buttons change the box but not the result"),
    ("web/site/calculator.js", "separator: decimalSeparator(tag),", "separator: decimalSeparator('ru'),",
     "the page's separator always Russian"),
    ("web/site/calculator.js", "            language = readLanguage();\n        } catch (error) {\n            // The formats read before stay.",
     "            readLanguage();\n        } catch (error) {\n            // The formats read before stay.",
     "the page deaf to a change of language"),
    ("web/site/calculator.js", "    element('Announcement').textContent = `${text} ${unit}`;\n", "",
     "the page's new results not announced"),
    ("web/site/calculator.js", "return `${digits} ${form === 'few' || form === 'other' ? 'байта' : 'байт'}`;",
     "return `${digits} ${form === 'few' ? 'байта' : 'байт'}`;", "half a byte counted in the plural form"),
    ("web/site/calculator.js", "        if (event.key === 'Enter') {", "        if (event.key === 'Enter' && event.target !== address) {",
     "Enter on the page's About box address follows it instead of closing the box"),
    ("web/site/calculator.js", "    element('Edit1').title = text;\n", "    element('Edit1').dataset.description = text;\n",
     "the page's exact byte count kept where neither the pointer nor a screen reader finds it"),
    ("web/site/language.js", "supported = Intl.NumberFormat.supportedLocalesOf(tag);", "supported = [tag];",
     "the page takes any language the browser names, \"C\" too"),
    ("web/site/language.js", "    return pageLanguage;\n}", "    return 'en';\n}",
     "the page falls back to English, not to its own Russian"),
    ("web/site/language.js", "return [navigator.language, ...(navigator.languages ?? [])];", "return [navigator.language];",
     "the page looks at the browser's first language only"),
    ("web/site/calculator.js",
     "    calculator.catch((failure) => {\n        if (failure instanceof StartFailure)\n            showUnavailable(failure.reason, failure.cause);\n        else\n            showUnavailable('Не удалось загрузить модуль расчёта.', failure);\n    });\n",
     "", "the page silent when its core cannot load"),
    ("web/site/calculator.js", "    element('Unit').textContent = '';\n", "",
     "the page's unit left beside the word that there is no result"),
    ("web/site/calculator.js", "    element('Announcement').textContent = `Расчёт недоступен. ${reason}`;\n", "",
     "the page's missing result not announced"),
    ("web/site/calculator.js",
     "        try {\n            calculate(loaded);\n        } catch (error) {\n            showUnavailable('Сбой расчёта. Измените значение, чтобы повторить.', error);\n        }\n",
     "        calculate(loaded);\n", "the page's failed recalculation leaves the last result standing"),
    ("web/site/calculator.js", "    result.addEventListener('focusin', show);\n", "",
     "the page's byte count not shown when the result box takes the keyboard's focus"),
    ("web/site/calculator.js", "    result.addEventListener('focusout', hide);\n", "",
     "the page's byte count left shown after the focus has gone"),
    ("web/site/calculator.js", "        if (event.key === 'Escape')\n            hide();", "        if (event.key === 'Esc')\n            hide();",
     "Escape does not hide the page's byte count"),
    ("web/site/calculator.js", "    result.addEventListener('click', show);\n", "",
     "the page's byte count not shown again by a second tap"),
    ("web/site/style.css", "    display: none;\n    position: absolute;", "    visibility: hidden;\n    position: relative;",
     "the page's byte count bubble takes room in the layout"),
    ("web/site/style.css", "    min-height: 1lh;\n", "", "the page's emptied unit collapses"),
    ("web/site/index.html.in", "style-src 'self';", "style-src 'self' 'unsafe-inline';",
     "the page's policy lets inline style in"),
    ("web/site/index.html.in", "script-src 'self' 'wasm-unsafe-eval';", "script-src 'self';",
     "the page's policy forbids compiling its own WebAssembly"),
    ("web/site/index.html.in", "<dialog id=\"AboutBox\" lang=\"en\"", "<dialog id=\"AboutBox\"",
     "the page's English About box marked as Russian"),
    ("web/site/index.html.in", " target=\"_blank\" rel=\"noopener\"", " target=\"_blank\"",
     "the maker's site given the page as its opener"),
    ("web/site/index.html.in", "\n             aria-label=\"Нестанд.\" disabled>", " disabled>",
     "the page's free entry without a name"),
    ("web/site/index.html.in", "data-step=\"1\" tabindex=\"-1\" aria-hidden=\"true\">+</button>\n      <label for=\"minutes\"",
     "data-step=\"1\" aria-hidden=\"true\">+</button>\n      <label for=\"minutes\"", "a step button in the page's Tab walk"),
    ("web/site/style.css", "    width: calc(16ch + 16 * 0.12em + 2px);\n", "    width: 10ch;\n",
     "the page's result box too narrow for 16 characters"),
    # Only WebKitGTK shows this one: its ButtonFace stays light grey in a
    # dark scheme, under its white ButtonText.
    ("web/site/style.css", "    background: color-mix(in srgb, CanvasText 12%, Canvas);\n    color: CanvasText;\n",
     "    background: ButtonFace;\n    color: ButtonText;\n",
     "the page's result box on the system's button colours, which an engine may not pair for a dark scheme"),
    ("web/site/style.css", "@media (max-width: 28rem) {", "@media (max-width: 20rem) {",
     "the page's phone layout kept for narrower screens than phones"),
    ("web/site/calculator.js", "        bubble.scrollIntoView({ block: 'nearest', inline: 'nearest' });\n", "",
     "the byte count's bubble left below the window's edge at a large zoom"),
    ("web/site/style.css", "    outline: 2px solid CanvasText;", "    outline: 2px solid Highlight;",
     "the page's focus ring in the system's highlight colour, faint on a dark scheme"),
    ("web/site/style.css", "    outline: 2px solid CanvasText;", "    outline: 1px dotted CanvasText;",
     "the page's focus ring a hairline"),
    # The page at 320 CSS pixels, under WCAG's text spacing, in forced
    # colours, by pointer and by speech (web/tests/reflow, text_spacing,
    # forced_colours, layout, keyboard, byte_count, accessibility).
    ("web/site/style.css", "            \"duration duration\"\n            \"channels bits\"\n            \"frequency frequency\"\n",
     "            \"duration channels\"\n            \"frequency bits\"\n",
     "the page's two columns kept at 320 pixels, where the duration's caption runs out of its group"),
    ("web/site/style.css", "    width: calc(5ch + 5 * 0.12em + 2px);", "    width: 5ch;",
     "the page's free entry just five digits wide, cut under a reader's letter spacing"),
    ("web/site/style.css", "    width: calc(16ch + 16 * 0.12em + 2px);\n", "    width: 16ch;\n",
     "the page's result box just 16 characters wide, cut under a reader's letter spacing"),
    ("web/site/style.css", "    width: calc(3.5ch + 3 * 0.12em);", "    width: 3.5ch;",
     "the page's duration boxes just three digits wide, cut under a reader's letter spacing"),
    ("web/site/style.css", "#Panel4 { grid-area: duration; flex-direction: row; flex-wrap: wrap; gap: 0.5rem; }",
     "#Panel4 { grid-area: duration; flex-direction: row; gap: 0.5rem; }",
     "the page's duration boxes kept on one line however narrow the window"),
    ("web/site/style.css", "    scroll-padding: 0.5rem;\n", "",
     "the page's focused control scrolled to the window's very edge, its ring cut off"),
    ("web/site/style.css", "    min-height: 1.5rem;\n    display: inline-flex;", "    display: inline-flex;",
     "the page's choices as high as their text, short of a finger's 24 px"),
    ("web/site/style.css", "    border: 1px solid GrayText;\n    border-radius: 0.25rem;\n    display: flex;",
     "    border: none;\n    background: color-mix(in srgb, CanvasText 6%, Canvas);\n    border-radius: 0.25rem;\n    display: flex;",
     "the page's groups told apart by a shade, which forced colours take away"),
    ("web/site/style.css", "    outline: 2px solid CanvasText;\n    outline-offset: 2px;",
     "    outline: none;\n    box-shadow: 0 0 0 4px CanvasText;",
     "the page's focus ring drawn as a shadow, which forced colours take away"),
    ("web/site/calculator.js", "        if (event.key === 'Escape')\n            hide();",
     "        if (event.key === 'Escape') {\n            hide();\n            result.blur();\n        }",
     "Escape hiding the byte count by taking the focus off the result box"),
    ("web/site/calculator.js", "    result.addEventListener('focusout', hide);\n",
     "    result.addEventListener('focusout', hide);\n    result.addEventListener('pointerleave', hide);\n",
     "the byte count hidden as the pointer leaves the result box for it"),
    ("web/site/index.html.in", "id=\"RadioButton3\"> Моно", "id=\"RadioButton3\" aria-label=\"Один канал\"> Моно",
     "a choice of the page named otherwise than its caption"),
    ("web/site/manifest.webmanifest", "  \"display\": \"standalone\",\n", "  \"display\": \"standalone\",\n  \"orientation\": \"portrait\",\n",
     "the installed page held upright"),
    ("web/site/service-worker.js.in", "cache.addAll(['./', ...files])", "cache.addAll(files)",
     "the page's address itself not kept for offline use"),
    ("web/site/service-worker.js.in", "names.filter((name) => name.startsWith(cachePrefix) && name !== cacheName).map(",
     "names.filter((name) => name.startsWith(cachePrefix)).map(", "the page's worker clearing out old caches clears its own too"),
    ("web/site/service-worker.js.in", "(name) => name.startsWith(cachePrefix) && name !== cacheName",
     "(name) => name !== cacheName", "the page's worker clears every cache of its origin, other apps' too"),
    ("web/core_module.cpp", "return frequency ? *frequency : std::nan(\"\");", "return frequency.value_or(1);",
     "the module reads an unreadable free entry as 1 itself"),
    # How the page loads: two classic scripts, the core's (its WebAssembly inside) first.
    ("web/site/index.html.in", '<script src="calculator.js" defer></script>', '<script type="module" src="calculator.js"></script>',
     "the page's script a module, which Chromium does not run for a page opened from disk"),
    ("web/site/index.html.in", '<script src="soundsize_core.js" defer></script>\n<script src="calculator.js" defer></script>',
     '<script src="calculator.js" defer></script>\n<script src="soundsize_core.js" defer></script>',
     "the page's script run before the core's, which it then finds missing"),
    ("web/site/index.html.in", '<script src="calculator.js" defer></script>', '<script src="calculator.js"></script>',
     "the page's script run in the head, before the controls it connects are parsed"),
    ("web/CMakeLists.txt", "-sSINGLE_FILE=1 ", "", "the core's WebAssembly a file of its own, fetched, which a page from disk may not"),
    ("web/CMakeLists.txt", "set(site_files index.html calculator.js soundsize_core.js)", "set(site_files index.html calculator.js)",
     "the service worker does not keep the core's script for offline use"),
    ("web/site/calculator.js", "        window.addEventListener('load', () => {", "        document.addEventListener('load', () => {",
     "the service worker registered on a load event that the document never gets"),
    ("web/core_pre.js", "(text) => Uint8Array.fromBase64(text)", "(text) => Uint8Array.from(atob(text))",
     "the core's WebAssembly decoded into a byte array without each character's code"),
    ("web/CMakeLists.txt", '"SHELL:--pre-js \\"${CMAKE_CURRENT_SOURCE_DIR}/core_pre.js\\""',
     '"SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/core_pre.js"',
     "the core's script's start-up code named by a path unquoted, which a folder name with a blank splits"),
    # The page's reading of the core's tables of cases, which core_cases.test.mjs
    # checks on tables of its own.
    ("web/tests/core_cases.test.mjs", "    number: (value) => typeof value === 'number' && Number.isFinite(value),",
     "    number: (value) => typeof value === 'number',", "a number too large in the cases read as Infinity by the web tests"),
    ("web/tests/core_cases.test.mjs", "            if (key !== 'name' && key !== 'note' && !(key in columns))\n",
     "            if (false)\n", "a misspelt column in the cases passed over by the web tests"),
    ("web/tests/core_cases.test.mjs", "        throw fail(`not JSON: ${error.message}`);", "        throw error;",
     "the web tests' JSON error without the file's name"),
    ("web/site/core.js", "readFrequency(textBytes, textBytes.length, separatorBytes, separatorBytes.length)",
     "readFrequency(textBytes, textBytes.length, separatorBytes, separator.length)",
     "a separator's length in UTF-16 units instead of bytes"),
    # The server that serves the page to its tests and to serve-web.sh.
    ("web/serve.mjs", "        answer(request, response).catch(() => {\n            if (response.headersSent)\n"
     "                response.destroy();\n            else\n"
     "                send(request, response, 500, 'the file could not be read');\n        });\n",
     "        answer(request, response);\n", "the server's handler without a catch: a file it cannot open ends it"),
    ("web/serve.mjs", "pipeline(handle.createReadStream(), response, () => {});", "handle.createReadStream().pipe(response);",
     "the server's read error after the headers left unhandled"),
    ("web/serve.mjs", "if (request.method !== 'GET' && request.method !== 'HEAD') {", "if (request.method !== 'GET') {",
     "the server refuses HEAD"),
    ("web/serve.mjs", "send(request, response, 405, 'method not allowed', { Allow: 'GET, HEAD' });",
     "send(request, response, 404, 'not found');", "the server answers other methods as not found"),
    ("web/serve.mjs", "'method not allowed', { Allow: 'GET, HEAD' });", "'method not allowed');",
     "the server's 405 without the methods it allows"),
    ("web/serve.mjs", "send(request, response, 400, 'bad request');", "send(request, response, 404, 'not found');",
     "the server answers a malformed escape as not found"),
    ("web/serve.mjs", "const inside = root.endsWith(sep) ? root : root + sep;", "const inside = root;",
     "the server serves a folder beside the site whose name starts with the site's"),
    ("web/serve.mjs", "path.includes('\\0') || ", "",
     "the server leaves an encoded NUL byte for the file system to refuse"),
    ("web/serve.mjs", "path.includes('\\\\') || ", "", "the server takes a backslash into a path"),
    ("web/serve.mjs", "withheld.has(`/${relative(root, file).split(sep).join('/')}`)", "withheld.has(request.url)",
     "the server serves a withheld file asked for with a query or an escape"),
    ("web/serve.mjs", "            'Content-Length': size,\n", "", "the server sends a file without its length"),
    ("web/serve.mjs", "size = stats.isFile() ? stats.size : null;", "size = stats.size;",
     "the server opens a folder as a file"),
    ("web/serve.mjs", "'ENOENT', 'ENOTDIR', 'ENAMETOOLONG'", "'ENOENT', 'ENOTDIR'",
     "the server answers a path too long for a file name as its own error"),
    ("web/serve.mjs", "open(file, constants.O_RDONLY | constants.O_NONBLOCK)", "open(file)",
     "the server waits on a named pipe for a writer that never comes"),
    ("web/serve.mjs", " || Number(port) > 65535", "", "the server's program takes a port past 65535"),
    # The web zip, built twice by tests/web_reproducible_test.sh.
    ("scripts/package-web.sh", "find \"$work/$name\" -exec touch --no-dereference --date=\"@$SOURCE_DATE_EPOCH\" {} +\n", "",
     "the web zip's entries keep the times of their build"),
    ("scripts/package-web.sh", "find \"$work/$name\" -type f -exec chmod 644 {} +\n", "",
     "the web zip's files keep the modes the builder's umask gave them"),
]


def run(command, cwd, log):
    return subprocess.run(command, cwd=cwd, stdout=log, stderr=subprocess.STDOUT).returncode == 0


def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    # Absolute, since the builds and tests run from folders inside it.
    scratch = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else tempfile.mkdtemp(prefix="soundsize-mutants-")
    wanted = sys.argv[2] if len(sys.argv) > 2 else ""
    source = os.path.join(scratch, "source")
    build = os.path.join(scratch, "build")
    if not os.path.isdir(source):
        # Without the repository and the build and package folders at its top
        # (scripts/build-qt-windows.sh and the like stay).
        def left_out(folder, names):
            if os.path.samefile(folder, repo):
                return [name for name in names if name in (".git", "dist") or name.startswith("build")]
            return []
        shutil.copytree(repo, source, ignore=left_out)
        # The Windows packaging takes its files and its time stamps from git:
        # the copy becomes a repository of one commit, as old as the last.
        stamp = subprocess.run(["git", "-C", repo, "log", "-1", "--format=%ct"], capture_output=True,
                               text=True, check=True).stdout.strip()
        dated = dict(os.environ, GIT_AUTHOR_DATE=f"@{stamp}", GIT_COMMITTER_DATE=f"@{stamp}")
        for command in (["git", "init", "-q"], ["git", "add", "-A"],
                        ["git", "-c", "user.name=mutants", "-c", "user.email=mutants@localhost",
                         "commit", "-qm", "The project as it stands"]):
            subprocess.run(command, cwd=source, check=True, env=dated)
    log_path = os.path.join(scratch, "log.txt")
    jobs = str(len(os.sched_getaffinity(0)))  # the cores this run may use (taskset, a container)

    def selected(mutant):
        path, _, _, reason = mutant
        return re.search(wanted, reason) or re.search(wanted, path)

    with_platform = {"linux": True, "windows": os.environ.get("SOUNDSIZE_WINDOWS_TESTS", "1") != "0",
                     "web": os.environ.get("SOUNDSIZE_WEB_TESTS", "1") != "0"}
    mutants = ([("linux", mutant) for mutant in MUTANTS] + [("windows", mutant) for mutant in WINDOWS_MUTANTS]
               + [("web", mutant) for mutant in WEB_MUTANTS])
    chosen = [bool(selected(mutant)) and with_platform[platform] for platform, mutant in mutants]
    judged_on = {platform for (platform, _), is_chosen in zip(mutants, chosen) if is_chosen}
    windows = "windows" in judged_on
    # The Windows build stays inside the scratch folder, as the packages do
    # (in the copy's dist/).
    windows_environment = dict(os.environ, SOUNDSIZE_WINDOWS_BUILD_DIR=os.path.join(scratch, "build-windows"))
    web_environment = dict(os.environ, SOUNDSIZE_WEB_BUILD_DIR=os.path.join(source, "build-web"))

    def build_and_test(platform, log):
        if platform == "windows":
            return "caught" if not run_windows(log) else "survived"
        if platform == "web":
            return "caught" if not run_web(log) else "survived"
        if not run(["cmake", "--build", build, "--parallel", jobs], scratch, log):
            return "stillborn"
        # Caught at the first failing test: the rest cannot change that.
        tests = ["ctest", "--parallel", jobs, "--timeout", "120", "--stop-on-failure"]
        return "caught" if not run(tests, build, log) else "survived"

    def run_windows(log):
        return subprocess.run([os.path.join(source, "scripts", "test-windows.sh")], cwd=source, stdout=log,
                              stderr=subprocess.STDOUT, env=windows_environment).returncode == 0

    # The web build inside the copy (the Debian 13 root sees the copy's
    # folder, not the scratch folder around it).
    def run_web(log):
        return subprocess.run([os.path.join(source, "scripts", "test-web.sh")], cwd=source, stdout=log,
                              stderr=subprocess.STDOUT, env=web_environment).returncode == 0

    # Each original must stand in its file exactly once, or the list is stale.
    for path, original, _, reason in MUTANTS + WINDOWS_MUTANTS + WEB_MUTANTS:
        count = open(os.path.join(source, path), encoding="utf-8").read().count(original)
        if count != 1:
            sys.exit(f"{path}: the text for \"{reason}\" occurs {count} times")

    with open(log_path, "w") as log:
        if "linux" in judged_on and not (
                run(["cmake", "-S", source, "-B", build, "-DSOUNDSIZE_BUILD_BENCHMARKS=OFF"], scratch, log)
                and run(["cmake", "--build", build, "--parallel", jobs], scratch, log)
                and run(["ctest", "--parallel", jobs], build, log)):
            sys.exit(f"the unchanged project does not build and pass its tests; see {log_path}")
        if "web" in judged_on and not run_web(log):
            sys.exit(f"the unchanged project does not pass its web tests; see {log_path}")
        if windows and not run_windows(log):
            sys.exit(f"the unchanged project does not pass its Windows tests; see {log_path}")

    fates = {"caught": 0, "survived": 0, "stillborn": 0}
    survivors = []
    for number, ((platform, (path, original, faulty, reason)), wanted_now) in enumerate(zip(mutants, chosen), 1):
        if not wanted_now:
            continue
        file_path = os.path.join(source, path)
        text = open(file_path, encoding="utf-8").read()
        started = time.time()
        try:
            open(file_path, "w", encoding="utf-8").write(text.replace(original, faulty))
            with open(log_path, "a") as log:
                log.write(f"\n=== mutant {number}: {path}: {reason}\n")
                log.flush()
                fate = build_and_test(platform, log)
                if fate == "survived":
                    survivors.append(f"{path}: {reason}")
        finally:
            open(file_path, "w", encoding="utf-8").write(text)
        fates[fate] += 1
        print(f"{number:3} {fate:10} {time.time() - started:5.0f} s  {path}: {reason}", flush=True)

    judged = fates["caught"] + fates["survived"]
    print(f"\n{fates['caught']} of {judged} mutants caught ({100.0 * fates['caught'] / max(judged, 1):.0f} %),"
          f" {fates['stillborn']} did not compile; log in {log_path}")
    for survivor in survivors:
        print(f"  survived: {survivor}")
    sys.exit(1 if survivors else 0)


if __name__ == "__main__":
    main()

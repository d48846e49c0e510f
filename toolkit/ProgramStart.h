// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The start that the program, its tests, the soak and the gallery share, in
// the order the program starts.

#include <memory>

class QTranslator;
class TApplication;
class TDM;

enum class TScreen {
    Desktop,    // the desktop's display
    Offscreen,  // Qt's offscreen platform, unless QT_QPA_PLATFORM names one
};

class TProgramStart {
public:
    // The application object, Qt's own texts in Japanese (its dialogs'
    // buttons and labels), the font substitutions, the focus cues that
    // follow the keyboard, and the C numeric locale that libmpv needs once
    // the application has set its own.
    TProgramStart(int &argc, char **argv, TScreen screen);
    // Frees the image lists, then the application object.
    ~TProgramStart();

    // The image lists DM; the program creates them once its catalog is
    // loaded.
    void CreateDataModule();

    int Exec();

private:
    std::unique_ptr<TApplication> application_;
    std::unique_ptr<QTranslator> qtTexts_;
    std::unique_ptr<TDM> dataModule_;
};

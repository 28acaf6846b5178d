#pragma once
// The main window's ways into the analyses: each makes its window, shows it
// modally and destroys it when it closes.

class QWidget;

// The analysis editor on a new analysis.
void AbrirNuevoAnalisis(QWidget* padre);
// The list of analyses.
void AbrirListaAnalisis(QWidget* padre);

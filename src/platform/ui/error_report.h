// What the window framework does with an error a handler did not catch: a
// box with the error's text, titled with the application title. Handlers
// connected to signals run through Guarded, so that no exception crosses
// Qt's event loop. A handler that catches an error itself shows its own
// context line with the error's text after a line break (ShowFailure).
//
//   connect(btGravar, &QPushButton::clicked, this, Guarded([this] { btGravarClick(); }));
//   catch (const std::exception &e) { ShowFailure("Erro ao Buscar CEP", e); }   // "Erro ao Buscar CEP\r<e.what()>"
#pragma once

#include <exception>
#include <functional>

class QString;

// Shows the error as the framework reports it.
void ShowException(const std::exception &error);
// The context line, a line break ("\r") and the error's text, in a plain
// message box (ShowMessage).
void ShowFailure(const QString &context, const std::exception &error);
// The same text, for callers that show it their own way.
QString FailureText(const QString &context, const std::exception &error);

// The handler wrapped so that an error it raises is shown and stops it.
std::function<void()> Guarded(std::function<void()> handler);

// What the window framework does with an error a handler did not catch: a
// box with the error's text, titled with the application title. Handlers
// connected to signals run through Guarded, so that no exception crosses
// Qt's event loop.
//
//   connect(btGravar, &QPushButton::clicked, this, Guarded([this] { btGravarClick(); }));
#pragma once

#include <exception>
#include <functional>

// Shows the error as the framework reports it.
void ShowException(const std::exception &error);

// The handler wrapped so that an error it raises is shown and stops it.
std::function<void()> Guarded(std::function<void()> handler);

// Clean-up that runs when a scope is left: TScopeExit always, TScopeFail
// only when the scope is left by an exception (the exception then goes on).
// A clean-up that raises while an exception is on its way is dropped, so
// the first failure is the one reported.
//
//   SetStatus(stNFeEmail);
//   TScopeExit ocioso([&] { SetStatus(stIdle); });
//   Enviar();                 // stIdle again, whether Enviar returns or raises
#pragma once

#include <exception>
#include <utility>

template <class F, bool SoEmFalha>
class TScopeGuard {
public:
    explicit TScopeGuard(F AFuncao) : fFuncao(std::move(AFuncao)) {}
    TScopeGuard(const TScopeGuard &) = delete;
    TScopeGuard &operator=(const TScopeGuard &) = delete;

    ~TScopeGuard() noexcept(false)
    {
        const bool falhando = std::uncaught_exceptions() > fExcecoes;
        if (!falhando) {
            if (!SoEmFalha)
                fFuncao();
            return;
        }
        try {
            fFuncao();
        } catch (...) {
            // the exception on its way wins
        }
    }

private:
    F fFuncao;
    int fExcecoes = std::uncaught_exceptions();
};

template <class F>
struct TScopeExit : TScopeGuard<F, false> {
    using TScopeGuard<F, false>::TScopeGuard;
};
template <class F>
TScopeExit(F) -> TScopeExit<F>;

template <class F>
struct TScopeFail : TScopeGuard<F, true> {
    using TScopeGuard<F, true>::TScopeGuard;
};
template <class F>
TScopeFail(F) -> TScopeFail<F>;

// Test support: the one fake issuing service of the tests of the windows
// above the issuing service. It records the calls, answers from its lists
// (then with its default answer), runs a hook at each send, counts the
// instances alive and the settings windows shown, and can take the place
// of the global frmConfFIS for its lifetime.
//
//   FakeIssuingService fiscal(true);          // answers true; frmConfFIS untouched
//   fiscal.respostasEnvio = {false};          // the first send fails
//   FakeIssuingService::Registrado issuing;   // frmConfFIS while it lives, answers false
#pragma once

#include "issuing/issuing_service.h"

#include <QStringList>

#include <deque>
#include <functional>

class FakeIssuingService : public TIssuingService {
public:
    explicit FakeIssuingService(bool resposta = false) : resposta_(resposta) { ++alive; }
    ~FakeIssuingService() override { --alive; }
    FakeIssuingService(const FakeIssuingService &) = delete;
    FakeIssuingService &operator=(const FakeIssuingService &) = delete;

    // A fake in frmConfFIS's place while it lives.
    struct Registrado;

    QStringList chamadas;
    std::deque<bool> respostasEnvio, respostasConsulta, respostasEmail;  // then the default answer
    // Runs at each fEnviaNFCE before it answers (sets vChaveEnvidada, writes rows).
    std::function<void(int nNota, bool contigencia)> aoEnviar;
    // Runs at each fConsultaNFCE before it answers (writes what the authority gave).
    std::function<void(int nNota)> aoConsultar;
    // Runs at each fDescartaNFCE before it answers.
    std::function<void(int nNota)> aoDescartar;
    static inline int shown = 0, alive = 0;

    bool fEnviaNFCE(int nNota, bool contigencia, const QString &xml, int nrNota, const QString &chaveNFe) override
    {
        chamadas << QStringLiteral("fEnviaNFCE(%1,%2,%3,%4,%5)")
                        .arg(nNota)
                        .arg(contigencia ? "true" : "false", xml)
                        .arg(nrNota)
                        .arg(chaveNFe);
        if (aoEnviar)
            aoEnviar(nNota, contigencia);
        return Proxima(respostasEnvio);
    }
    bool fConsultaNFCE(int nNota, const QString &vChave) override
    {
        chamadas << QStringLiteral("fConsultaNFCE(%1,%2)").arg(nNota).arg(vChave);
        if (aoConsultar)
            aoConsultar(nNota);
        return Proxima(respostasConsulta);
    }
    bool fCancelaNFCE(int nNota) override
    {
        chamadas << QStringLiteral("fCancelaNFCE(%1)").arg(nNota);
        return resposta_;
    }
    bool fDescartaNFCE(int nNota) override
    {
        chamadas << QStringLiteral("fDescartaNFCE(%1)").arg(nNota);
        if (aoDescartar)
            aoDescartar(nNota);
        return resposta_;
    }
    bool fEnviaEmail(int nNota) override
    {
        chamadas << QStringLiteral("fEnviaEmail(%1)").arg(nNota);
        return Proxima(respostasEmail);
    }
    bool fImprimeDande(int nNota) override
    {
        chamadas << QStringLiteral("fImprimeDande(%1)").arg(nNota);
        return resposta_;
    }
    bool fImprimeDandeNFe(int) override { return resposta_; }
    void ShowModal() override { ++shown; }

private:
    bool Proxima(std::deque<bool> &lista)
    {
        if (lista.empty())
            return resposta_;
        const bool r = lista.front();
        lista.pop_front();
        return r;
    }
    bool resposta_;
};

struct FakeIssuingService::Registrado : FakeIssuingService {
    Registrado() { frmConfFIS = this; }
    ~Registrado() override { frmConfFIS = nullptr; }
};

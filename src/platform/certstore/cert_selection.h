// The certificate selection window, as the back-ends ask for it: a title, a
// prompt and the certificates of a store, some columns hidden; the answer is
// the index picked, or -1. The window layer (platform_certstore_ui) sets the
// hook; without one nothing can be picked.
//
//   CertStore::TPedidoSelecao p{"Selecione um Certificado", "Selecione ...:", store->Certificados()};
//   int i = CertStore::SelecionarCertificado(p);
#pragma once

#include "platform/certstore/cert_context.h"

#include <QList>
#include <QString>

#include <functional>

namespace CertStore {

struct TPedidoSelecao {
    QString Titulo;
    QString Texto;
    QList<TContextoPtr> Certificados;
    QString Local;  // the store's name, for its column
    bool OcultarEmissor = false;
    bool OcultarFinalidade = false;
    bool OcultarLocal = false;
};

using TSelecionador = std::function<int(const TPedidoSelecao &)>;

// Sets (or removes, with an empty function) the window that picks.
void DefinirSelecionador(TSelecionador selecionador);
// The index picked, -1 when cancelled, nothing to pick or no window is set.
int SelecionarCertificado(const TPedidoSelecao &pedido);

} // namespace CertStore

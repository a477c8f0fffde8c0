/*
 * Registers a factory for each report window under its class name, so that it can be opened by
 * that name.
 */
#include "registers/reports/report_windows.h"

#include "platform/ui/window_registry.h"
#include "registers/reports/frm_rel_estoque.h"
#include "registers/reports/frm_rel_mov_prod.h"
#include "registers/reports/frm_rel_produtos.h"
#include "registers/reports/frm_rel_vendas.h"

namespace {

template <typename Janela> void Registrar(const QString &classe, const std::function<TPrincipalCadastro()> &principal)
{
    // The factory keeps its own copy of principal, because it outlives this call; whatever
    // principal refers to must still exist when a window is opened.
    RegisterWindow(classe, [principal](QWidget *owner) { return new Janela(principal(), owner); });
}

} // namespace

void RegistrarRelatorios(std::function<TPrincipalCadastro()> principal)
{
    Registrar<TfrmRelVendas>(QStringLiteral("TfrmRelVendas"), principal);
    Registrar<TfrmRelEstoque>(QStringLiteral("TfrmRelEstoque"), principal);
    Registrar<TfrmRelProdutos>(QStringLiteral("TfrmRelProdutos"), principal);
    Registrar<TfrmRelMovProd>(QStringLiteral("TfrmRelMovProd"), principal);
}

/*
 * Enters the register windows in the window registry under their class names, so that a caller can
 * open one by name without including its header. Registering builds no window; each factory does
 * that when it is called.
 */
#include "registers/register_windows.h"

#include "registers/frm_ajuste_estoque.h"
#include "registers/frm_baixa_manual.h"
#include "registers/frm_cad_cfop.h"
#include "registers/frm_cad_cliente.h"
#include "registers/frm_cad_fornec.h"
#include "registers/frm_cad_produto.h"
#include "registers/frm_cad_trans.h"
#include "registers/frm_consulta_prod.h"
#include "registers/frm_entrada.h"

#include "platform/ui/window_registry.h"

namespace {

template <typename Janela> void Registrar(const QString &classe, const std::function<TPrincipalCadastro()> &principal)
{
    // The function is captured by value, as the reference ends with the call. Calling it inside
    // the factory gives each window the import flag and settings path of that moment. Janela must
    // be constructible from a TPrincipalCadastro and an owner.
    RegisterWindow(classe, [principal](QWidget *owner) { return new Janela(principal(), owner); });
}

} // namespace

void RegistrarCadastros(std::function<TPrincipalCadastro()> principal)
{
    Registrar<TfrmCadCliente>(QStringLiteral("TfrmCadCliente"), principal);
    Registrar<TfrmCadFornec>(QStringLiteral("TfrmCadFornec"), principal);
    Registrar<TfrmCadTrans>(QStringLiteral("TfrmCadTrans"), principal);
    Registrar<TfrmCadProduto>(QStringLiteral("TfrmCadProduto"), principal);
    Registrar<TfrmCadCFOP>(QStringLiteral("TfrmCadCFOP"), principal);
    Registrar<TfrmEntrada>(QStringLiteral("TfrmEntrada"), principal);
    Registrar<TfrmAjusteEstoque>(QStringLiteral("TfrmAjusteEstoque"), principal);
    Registrar<TfrmBaixaManual>(QStringLiteral("TfrmBaixaManual"), principal);
    Registrar<TfrmConsultaProd>(QStringLiteral("TfrmConsultaProd"), principal);
}

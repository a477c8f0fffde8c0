/*
 * Ties each EMPRESA column to the control that shows it, the issuing service field that receives
 * it and the way its text is stored. Loading, saving and closing the company window walk this one
 * list, so an entry added here takes part in all three.
 */
#include "app/company/company_fields.h"

const std::vector<TCampoEmpresa> &CamposEmpresa()
{
    using F = TfrmEmpresa;
    using S = TIssuingService;
    using C = TCampoEmpresa;
    // Each entry sets either the edit or the combo: the window tests combo first and otherwise
    // dereferences edit. One entry is Chave, because the update's where clause binds a single key.
    static const std::vector<TCampoEmpresa> campos{
        {"CGC", &F::edCNPJ, nullptr, &S::emitCNPJ, C::Chave},
        {"EMPRESA", &F::edNomeCli, nullptr, &S::emitRazao, C::Aparado},
        {"UF", nullptr, &F::cbUF, &S::emitUF, C::Aparado},
        {"IESTA", &F::edInscEst, nullptr, &S::emitIE, C::Aparado},
        {"FANTASIA", &F::edNomeFan, nullptr, &S::emitFantasia, C::Aparado},
        {"tel", &F::edTelefone, nullptr, &S::emitFone, C::Mascara},
        {"CEP", &F::edCep, nullptr, &S::emitCEP, C::Mascara},
        {"LOGRADOURO", &F::edLogradouro, nullptr, &S::emitLogradouro, C::Aparado},
        {"NUMERO", &F::edNumero, nullptr, &S::emitNumero, C::Aparado},
        {"COMPLEMENTO", &F::edCompl, nullptr, &S::emitComp, C::Aparado},
        {"BAIRRO", &F::edBairro, nullptr, &S::emitBairro, C::Aparado},
        {"CIDADE", &F::edCidade, nullptr, &S::emitCidade, C::Aparado},
        {"INSCMU", &F::edInscMuni, nullptr, &S::emitInscMu, C::Aparado},
        {"RAMOATIV", nullptr, &F::cbRamo, &S::emitRamoAtiv, C::Aparado},
        {"EMAIL", &F::edEmail, nullptr, &S::emitEmail, C::Aparado},
        {"CRT", &F::edCRT, nullptr, &S::emitCRT, C::Aparado},
        {"ORIGEM", &F::edProdOrig, nullptr, &S::emitProdOrigem, C::Aparado},
    };
    return campos;
}

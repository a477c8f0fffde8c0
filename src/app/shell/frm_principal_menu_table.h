// The popup menu of the main window as one table, top to bottom: each item
// with its parent (pMenu or a submenu item above it), its kind, its caption
// and the window it opens from the window registry ("" when the item is a
// submenu, a separator or has a handler of its own).
//
//   #define X(item, parent, kind, caption, window) ...
//   VNF_MENU_ITEMS(X)
#pragma once

// kind: Sub (submenu), Sep (separator), Item (action).
#define VNF_MENU_ITEMS(X)                                                                  \
    X(CADASTROS1, pMenu, Sub, "CADASTROS", "")                                             \
    X(pacCadCliente, CADASTROS1, Item, "CLIENTES", "TfrmCadCliente")                       \
    X(pacCadProdutos, CADASTROS1, Item, "PRODUTOS", "TfrmCadProduto")                      \
    X(pacCadFornecedor, CADASTROS1, Item, "FORNECEDOR", "TfrmCadFornec")                   \
    X(CADTRANS, CADASTROS1, Item, "TRANSPORTADORA", "TfrmCadTrans")                        \
    X(CADCFOP, CADASTROS1, Item, "CFOP", "TfrmCadCFOP")                                    \
    X(pacN1, pMenu, Sep, "-", "")                                                          \
    X(pacImpDados, pMenu, Sub, "IMPORTAÇÃO DE DADOS", "")                                  \
    X(ATUALIZAR_TODOS, pacImpDados, Item, "TODOS", "")                                     \
    X(N5, pacImpDados, Sep, "-", "")                                                       \
    X(ATUALIZAR_CLI, pacImpDados, Item, "CLIENTE", "")                                     \
    X(ATUALIZAR_PROD, pacImpDados, Item, "PRODUTO", "")                                    \
    X(ATUALIZAR_CIDADE, pacImpDados, Item, "CIDADES", "")                                  \
    X(pacCest, pacImpDados, Item, "CEST", "")                                              \
    X(ImpDadosInic, pMenu, Sub, "IMPORTAÇÃO DADOS (INICIAL)", "")                          \
    X(impProdOrva, ImpDadosInic, Item, "PRODUTOS ORVA", "")                                \
    X(impProdExcel, ImpDadosInic, Item, "PRODUTOS EXCEL ", "")                             \
    X(impDadosXMLEnt, ImpDadosInic, Item, "DADOS XML NF ENTRADA ", "")                     \
    X(pacExportaDados, pMenu, Sub, "EXPORTAÇÃO DE DADOS", "")                              \
    X(ATUALIZAR_ESTOQUE, pacExportaDados, Item, "ESTOQUE (PROD. VENDIDO)", "")             \
    X(pacConsulta, pMenu, Sub, "CONSULTA", "")                                             \
    X(pacConProduto, pacConsulta, Item, "PRODUTOS (F9)", "TfrmConsultaProd")               \
    X(pacEstoque, pMenu, Sub, "ESTOQUE", "")                                               \
    X(ENTRADA_EST, pacEstoque, Item, "ENTRADAS", "TfrmEntrada")                            \
    X(AJUSTES1, pacEstoque, Item, "AJUSTES", "TfrmAjusteEstoque")                          \
    X(pacBaixaManual, pacEstoque, Item, "MOVIMENTO MANUAL", "TfrmBaixaManual")             \
    X(N6, pacEstoque, Sep, "-", "")                                                        \
    X(REPROCESSAMENTO1, pacEstoque, Item, "REPROCESSAMENTO", "")                           \
    X(RELATORIOS1, pMenu, Sub, "RELATORIOS", "")                                           \
    X(NFCEEMITIDAS1, RELATORIOS1, Item, "NFCE - VENDAS", "TfrmRelVendas")                  \
    X(ESTOQUEATUAL1, RELATORIOS1, Item, "ESTOQUE ATUAL", "TfrmRelEstoque")                 \
    X(RelProd, RELATORIOS1, Item, "RELAÇÃO DE PRODUTOS", "TfrmRelProdutos")                \
    X(MOVIMENTAOPRODUTO1, RELATORIOS1, Item, "MOVIMENTAÇÃO PRODUTO", "TfrmRelMovProd")     \
    X(N3, pMenu, Sep, "-", "")                                                             \
    X(EXPORTAODEDADOS1, pMenu, Sub, "ARQ. FISCAIS", "")                                    \
    X(SPEEDFISCAL1, EXPORTAODEDADOS1, Item, "SPEED FISCAL", "TfrmSpeedFiscal")             \
    X(SPEEDPIS1, EXPORTAODEDADOS1, Item, "SPEED PIS/COFINS", "TfrmSpeedContrib")           \
    X(SINTEGRA1, EXPORTAODEDADOS1, Item, "SINTEGRA", "TfrmSintegra")                       \
    X(INUTILIZAR, pMenu, Sub, "INUTILIZAR", "")                                            \
    X(pacInutiNFCe, INUTILIZAR, Item, "NFCe", "")                                          \
    X(inuNFe, INUTILIZAR, Item, "NFe", "")                                                 \
    X(VENDANFE1, pMenu, Item, "EMISSÃO NFe", "TfrmVenda")                                  \
    X(AJUS_NOTA, pMenu, Sub, "AJUSTE NOTAS", "")                                           \
    X(AjusNFCe, AJUS_NOTA, Item, "NFCE", "TfrmCorrigeNFCe")                                \
    X(N4, pMenu, Sep, "-", "")                                                             \
    X(CONFIGURAO1, pMenu, Sub, "CONFIGURAÇÃO", "")                                         \
    X(NFCE1, CONFIGURAO1, Item, "NOTA FISCAL", "")                                         \
    X(PARAMETROS1, CONFIGURAO1, Item, "PARAMETROS", "")                                    \
    X(pacAtualizar, CONFIGURAO1, Item, "ATUALIZAR SISTEMA", "")                            \
    X(pacTrocaBD, CONFIGURAO1, Item, "TROCA BD [DESENV.]", "")                             \
    X(N1, CONFIGURAO1, Sep, "-", "")                                                       \
    X(pacConfifUsuario, CONFIGURAO1, Item, "USUARIOS", "")                                 \
    X(pacConfigTrocaSenhaUser, CONFIGURAO1, Item, "TROCAR SENHA", "")                      \
    X(N2, CONFIGURAO1, Sep, "-", "")                                                       \
    X(pacFinalizaSessao, CONFIGURAO1, Item, "FINALIZAR SESSÃO", "")

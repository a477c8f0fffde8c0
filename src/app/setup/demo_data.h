// The rows of the demo installation that the database and the legacy folder
// share: the company's state registration, its cities, its four products
// and its one customer; the revenue code of its ICMS.
//
//   for (const TProdutoDemo &p : kProdutosDemo)  // "1" AGUA MINERAL 500ML ...
//       Inserir(p.codigo, p.descricao);
#pragma once

// The company's state registration, valid in São Paulo.
inline constexpr const char *kInscricaoDemo = "111222330343";
// The revenue code São Paulo gives the ICMS of a shop's own operations.
inline constexpr const char *kCodReceitaIcmsDemo = "046-2";

struct TCidadeDemo {
    const char *uf, *cidade;
    int codigo; // IBGE
};
inline constexpr TCidadeDemo kCidadesDemo[] = {
    {"SP", "SAO PAULO", 3550308}, {"SP", "CAMPINAS", 3509502}, {"RJ", "RIO DE JANEIRO", 3304557}};

// A Simples Nacional company (CRT 1): CSOSN 102, no ICMS highlighted.
struct TProdutoDemo {
    const char *codigo, *barra, *descricao, *un;
    double preco, custo, estoque;
    const char *ncm, *grupo;
};
inline constexpr TProdutoDemo kProdutosDemo[] = {
    {"1", "7891000100103", "AGUA MINERAL 500ML", "UN", 2.5, 1.1, 120, "22011000", "001"},
    {"2", "7891000200209", "REFRIGERANTE LATA 350ML", "UN", 4.9, 2.6, 96, "22021000", "001"},
    {"3", "7891000300305", "ARROZ TIPO 1 5KG", "PC", 24.9, 17.8, 40, "10063021", "002"},
    {"4", "7891000400401", "CAFE TORRADO 500G", "PC", 17.5, 11.2, 60, "09012100", "002"}};

struct TClienteDemo {
    const char *codigo, *nome, *cpf, *uf, *cidade, *endereco, *numero, *bairro, *cep, *fone;
};
inline constexpr TClienteDemo kClienteDemo{"00001",  "CONSUMIDOR DEMONSTRACAO", "123.456.789-09", "SP",
                                           "SAO PAULO", "RUA DAS FLORES",        "10",             "CENTRO",
                                           "01002-000", "(11)3333-5555"};

/*
 * Declares the data module that holds the program's shared database state: two connections, four
 * sign-in queries with the columns each is expected to return, the order log grid's styles and the
 * login context. The constructor first has buildStyleSheet fill the grid's styles. It then
 * configures both connections, gives each query its SQL, attaches all four queries to conZel and
 * types every query parameter as text. Members are public and are reached through the global
 * dmCon, which starts as nullptr. Because members are built in declaration order, each Field stays
 * below the query it takes as an argument.
 */
#pragma once

#include "db/Connection.h"
#include "db/Field.h"
#include "db/Query.h"
#include "grid/Style.h"

#include <QObject>
#include <QString>

namespace wc {

// The data module: the two database connections, the sign-in's queries on the ERP
// database with their expected columns, the login context and the grid's style sheet.
// Other units use its members directly.
class TdmCon : public QObject {
    Q_OBJECT
public:
    // Runs buildStyleSheet first. Both connections then get user zel, dbPassword as their password
    // source, required SSL and a connect timeout of 15. conZel gets disconnected mode and a
    // 600-second reply timeout; conZelMob gets a 30-second reply timeout, the build's directory
    // host and port, and database zel_mob. Finally each query gets its SQL, is attached to conZel,
    // and has every entry of its params() typed as text. The body runs after all members are
    // constructed, so every connection and query it touches already exists.
    explicit TdmCon(QObject* parent = nullptr);

private:
    // Called only from the constructor, before either connection is configured. It fills all
    // fourteen repository styles first. Only then does it assign them to the sheet's slots, one
    // style per slot, and set the sheet's caption to DevExpress.
    void buildStyleSheet();

public:
    // The connection that every query in this class is attached to. The constructor sets no
    // server, port or database on it, only credentials, SSL, timeouts and disconnected mode.
    db::Connection conZel;
    // The directory connection, pointed at WC_DIRECTORY_HOST and WC_DIRECTORY_PORT from the build
    // and at database zel_mob. It runs with disconnected mode off and a 30-second reply timeout,
    // and none of the queries here is attached to it.
    db::Connection conZelMob;

    // Looks up an emitent row by :pEmitent and :pP. The SQL requires emitent and operator_parola
    // to equal them both, so a wrong value in either returns no row. Both parameters are typed as
    // text by the constructor. The fields below name the columns expected back, each with a kind
    // and, for ShortText, a size.
    db::Query dsEmitent{QStringLiteral("dsEmitent")};
    // Each field takes dsEmitent as an argument, so it must stay below that query: members are
    // constructed in declaration order, and a field placed above would receive a query not yet
    // built.
    db::Field dsEmitentemitent{dsEmitent, "emitent", db::FieldKind::ShortText, 100};
    db::Field dsEmitentemitent_corect{dsEmitent, "emitent_corect", db::FieldKind::ShortText, 100};
    // The column the WHERE clause compares with :pP; its size of 256 is the largest among this
    // query's text fields.
    db::Field dsEmitentoperator_parola{dsEmitent, "operator_parola", db::FieldKind::ShortText, 256};
    db::Field dsEmitentcod_casier_pos{dsEmitent, "cod_casier_pos", db::FieldKind::ShortText, 10};
    db::Field dsEmitentbanca_eu_default{dsEmitent, "banca_eu_default", db::FieldKind::ShortText, 100};
    db::Field dsEmitentcont_banca_eu_default{dsEmitent, "cont_banca_eu_default", db::FieldKind::ShortText,
                                             28};
    db::Field dsEmitentcasa{dsEmitent, "casa", db::FieldKind::ShortText, 50};
    db::Field dsEmitentmoneda{dsEmitent, "moneda", db::FieldKind::ShortText, 3};
    db::Field dsEmitentmagazie_sursa_default{dsEmitent, "magazie_sursa_default", db::FieldKind::ShortText, 5};
    db::Field dsEmitentmagazie_dest_default{dsEmitent, "magazie_dest_default", db::FieldKind::ShortText, 5};
    db::Field dsEmitentfunctie{dsEmitent, "functie", db::FieldKind::ShortText, 30};
    db::Field dsEmitenteu_punct_lucru{dsEmitent, "eu_punct_lucru", db::FieldKind::ShortText, 50};
    db::Field dsEmitentcom_int{dsEmitent, "com_int", db::FieldKind::ShortText, 25};
    db::Field dsEmitentloc{dsEmitent, "loc", db::FieldKind::ShortText, 25};
    db::Field dsEmitentnr_obiect{dsEmitent, "nr_obiect", db::FieldKind::ShortText, 20};
    db::Field dsEmitentci_nume{dsEmitent, "ci_nume", db::FieldKind::ShortText, 30};
    db::Field dsEmitentci_serie{dsEmitent, "ci_serie", db::FieldKind::ShortText, 3};
    db::Field dsEmitentci_nr{dsEmitent, "ci_nr", db::FieldKind::ShortText, 25};
    db::Field dsEmitentci_elib{dsEmitent, "ci_elib", db::FieldKind::ShortText, 25};
    db::Field dsEmitentcnp{dsEmitent, "cnp", db::FieldKind::ShortText, 25};
    db::Field dsEmitenttransport_mijloc{dsEmitent, "transport_mijloc", db::FieldKind::ShortText, 25};
    db::Field dsEmitenttransport_nr{dsEmitent, "transport_nr", db::FieldKind::ShortText, 25};
    db::Field dsEmitentem_email_adr{dsEmitent, "em_email_adr", db::FieldKind::ShortText, 50};
    db::Field dsEmitenttel_fix{dsEmitent, "tel_fix", db::FieldKind::ShortText, 30};
    db::Field dsEmitenttel_mobil{dsEmitent, "tel_mobil", db::FieldKind::ShortText, 30};
    db::Field dsEmitentem_outgoing_email_server{dsEmitent, "em_outgoing_email_server",
                                                db::FieldKind::ShortText, 50};
    db::Field dsEmitentem_outgoing_email_user{dsEmitent, "em_outgoing_email_user", db::FieldKind::ShortText,
                                              50};
    db::Field dsEmitentem_outgoing_email_psw{dsEmitent, "em_outgoing_email_psw", db::FieldKind::ShortText,
                                             50};
    db::Field dsEmitentlang{dsEmitent, "lang", db::FieldKind::ShortText, 15};
    db::Field dsEmitentrol_web{dsEmitent, "rol_web", db::FieldKind::ShortText, 25};
    db::Field dsEmitentrol_win{dsEmitent, "rol_win", db::FieldKind::ShortText, 25};
    db::Field dsEmitentweb_theme{dsEmitent, "web_theme", db::FieldKind::ShortText, 25};
    // From here on come the Boolean fields, which pass no size argument; only ShortText fields
    // pass one.
    db::Field dsEmitenteste_emitent{dsEmitent, "este_emitent", db::FieldKind::Boolean};
    db::Field dsEmitenteste_operator{dsEmitent, "este_operator", db::FieldKind::Boolean};
    db::Field dsEmitenteste_comisionar{dsEmitent, "este_comisionar", db::FieldKind::Boolean};
    db::Field dsEmitenteste_sofer{dsEmitent, "este_sofer", db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_schimbare_pl{dsEmitent, "da_nu_schimbare_pl", db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_adaugare_partener{dsEmitent, "da_nu_adaugare_partener", db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_adaugare_articol{dsEmitent, "da_nu_adaugare_articol", db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_acces_la_politica_pret{dsEmitent, "da_nu_acces_la_politica_pret",
                                                    db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_modif_data_listare{dsEmitent, "da_nu_modif_data_listare",
                                                db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_acces_limita_creditare{dsEmitent, "da_nu_acces_limita_creditare",
                                                    db::FieldKind::Boolean};
    db::Field dsEmitentprez_of_stoc_fact_cl{dsEmitent, "prez_of_stoc_fact_cl", db::FieldKind::Boolean};
    db::Field dsEmitentprez_of_stoc_av_exp{dsEmitent, "prez_of_stoc_av_exp", db::FieldKind::Boolean};
    db::Field dsEmitentprez_of_stoc_bte{dsEmitent, "prez_of_stoc_bte", db::FieldKind::Boolean};
    db::Field dsEmitentprez_of_stoc_bc{dsEmitent, "prez_of_stoc_bc", db::FieldKind::Boolean};
    db::Field dsEmitentpret_fact_cl_cu_tva{dsEmitent, "pret_fact_cl_cu_tva", db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_fact_pe_calc{dsEmitent, "da_nu_fact_pe_calc", db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_modif_nr_fact_pe_calc{dsEmitent, "da_nu_modif_nr_fact_pe_calc",
                                                   db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_fact_autocopy{dsEmitent, "da_nu_fact_autocopy", db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_aviz_autocopy{dsEmitent, "da_nu_aviz_autocopy", db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_modif_data_livrare{dsEmitent, "da_nu_modif_data_livrare",
                                                db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_fact_ci_rosu{dsEmitent, "da_nu_fact_ci_rosu", db::FieldKind::Boolean};
    db::Field dsEmitentem_outgoing_email_secure{dsEmitent, "em_outgoing_email_secure",
                                                db::FieldKind::Boolean};
    db::Field dsEmitentem_outlook{dsEmitent, "em_outlook", db::FieldKind::Boolean};
    db::Field dsEmitentdiscontinued{dsEmitent, "discontinued", db::FieldKind::Boolean};
    db::Field dsEmitentvede_pret_stoc{dsEmitent, "vede_pret_stoc", db::FieldKind::Boolean};
    db::Field dsEmitentda_nu_generare_op{dsEmitent, "da_nu_generare_op", db::FieldKind::Boolean};
    // ci_data_elib and data_ins are Date, while data_export and data_import below are DateTime.
    db::Field dsEmitentci_data_elib{dsEmitent, "ci_data_elib", db::FieldKind::Date};
    db::Field dsEmitentdata_ins{dsEmitent, "data_ins", db::FieldKind::Date};
    db::Field dsEmitentdata_export{dsEmitent, "data_export", db::FieldKind::DateTime};
    db::Field dsEmitentdata_import{dsEmitent, "data_import", db::FieldKind::DateTime};
    db::Field dsEmitentnr_zile_prezentare_doc{dsEmitent, "nr_zile_prezentare_doc", db::FieldKind::Integer};
    db::Field dsEmitentem_outgoing_email_port{dsEmitent, "em_outgoing_email_port", db::FieldKind::Integer};
    // The only Float field in dsEmitent, closing its field list.
    db::Field dsEmitentproc_comisionar{dsEmitent, "proc_comisionar", db::FieldKind::Float};

    // Finds a mobile application by name, comparing lower() of both sides, so a :pAplicatieMob of
    // ZelMob matches a stored zelmob. Rows whose activ is false are excluded.
    db::Query dsAplicatieMob{QStringLiteral("dsAplicatieMob")};
    db::Field dsAplicatieMobaplicatie_mob{dsAplicatieMob, "aplicatie_mob", db::FieldKind::ShortText, 100};
    // Always true in the rows this query returns, because the WHERE clause requires activ.
    db::Field dsAplicatieMobactiv{dsAplicatieMob, "activ", db::FieldKind::Boolean};
    // LongText, and so passed no size.
    db::Field dsAplicatieMobobs{dsAplicatieMob, "obs", db::FieldKind::LongText};

    // Reads every row of table eu with no WHERE clause and no parameters, so the constructor's
    // parameter loop finds nothing to type for it.
    db::Query dsEu{QStringLiteral("dsEu")};
    // dsEu's fields follow the same order of kinds as dsEmitent's: text first, then Booleans,
    // Dates, Integers, Floats and LongText.
    db::Field dsEucod_cci{dsEu, "cod_cci", db::FieldKind::ShortText, 20};
    db::Field dsEuatribut_fiscal{dsEu, "atribut_fiscal", db::FieldKind::ShortText, 3};
    db::Field dsEutip_societate{dsEu, "tip_societate", db::FieldKind::ShortText, 20};
    db::Field dsEureg_comert_jud{dsEu, "reg_comert_jud", db::FieldKind::ShortText, 5};
    db::Field dsEureg_comert_nr{dsEu, "reg_comert_nr", db::FieldKind::ShortText, 7};
    db::Field dsEureg_comert_jud_suc{dsEu, "reg_comert_jud_suc", db::FieldKind::ShortText, 5};
    db::Field dsEureg_comert_nr_suc{dsEu, "reg_comert_nr_suc", db::FieldKind::ShortText, 7};
    db::Field dsEucnp_a{dsEu, "cnp_a", db::FieldKind::ShortText, 13};
    db::Field dsEueu{dsEu, "eu", db::FieldKind::ShortText, 100};
    db::Field dsEueu_sediu{dsEu, "eu_sediu", db::FieldKind::ShortText, 30};
    db::Field dsEutrezoreria{dsEu, "trezoreria", db::FieldKind::ShortText, 100};
    db::Field dsEutrezoreria_cont{dsEu, "trezoreria_cont", db::FieldKind::ShortText, 28};
    db::Field dsEutara{dsEu, "tara", db::FieldKind::ShortText, 3};
    db::Field dsEulocalit{dsEu, "localit", db::FieldKind::ShortText, 30};
    db::Field dsEuadresa{dsEu, "adresa", db::FieldKind::ShortText, 100};
    db::Field dsEutelefon{dsEu, "telefon", db::FieldKind::ShortText, 50};
    db::Field dsEufax{dsEu, "fax", db::FieldKind::ShortText, 50};
    db::Field dsEuemail_adr{dsEu, "email_adr", db::FieldKind::ShortText, 50};
    db::Field dsEuweb_adr{dsEu, "web_adr", db::FieldKind::ShortText, 50};
    db::Field dsEunr_insp_munca{dsEu, "nr_insp_munca", db::FieldKind::ShortText, 15};
    db::Field dsEuformula_calcul_co{dsEu, "formula_calcul_co", db::FieldKind::ShortText, 30};
    db::Field dsEuformula_calcul_avans_q{dsEu, "formula_calcul_avans_q", db::FieldKind::ShortText, 30};
    db::Field dsEunr_autorizatie_alcool{dsEu, "nr_autorizatie_alcool", db::FieldKind::ShortText, 30};
    db::Field dsEumetoda_stoc{dsEu, "metoda_stoc", db::FieldKind::ShortText, 4};
    db::Field dsEutip_contabilitate{dsEu, "tip_contabilitate", db::FieldKind::ShortText, 20};
    db::Field dsEustrada{dsEu, "strada", db::FieldKind::ShortText, 50};
    db::Field dsEunr_strada{dsEu, "nr_strada", db::FieldKind::ShortText, 10};
    db::Field dsEubloc{dsEu, "bloc", db::FieldKind::ShortText, 10};
    db::Field dsEuscara{dsEu, "scara", db::FieldKind::ShortText, 5};
    db::Field dsEuetaj{dsEu, "etaj", db::FieldKind::ShortText, 5};
    db::Field dsEuapt{dsEu, "apt", db::FieldKind::ShortText, 5};
    db::Field dsEusector{dsEu, "sector", db::FieldKind::ShortText, 1};
    db::Field dsEucod_postal_adresa{dsEu, "cod_postal_adresa", db::FieldKind::ShortText, 6};
    db::Field dsEusup_eu_denumire{dsEu, "sup_eu_denumire", db::FieldKind::ShortText, 100};
    db::Field dsEusup_eu_cui{dsEu, "sup_eu_cui", db::FieldKind::ShortText, 13};
    db::Field dsEueu_cui{dsEu, "eu_cui", db::FieldKind::ShortText, 13};
    db::Field dsEueu_cif{dsEu, "eu_cif", db::FieldKind::ShortText, 13};
    db::Field dsEueu_reprezentant_legal{dsEu, "eu_reprezentant_legal", db::FieldKind::ShortText, 100};
    db::Field dsEucod_caen{dsEu, "cod_caen", db::FieldKind::ShortText, 6};
    db::Field dsEutip_administrare_soc{dsEu, "tip_administrare_soc", db::FieldKind::ShortText, 50};
    db::Field dsEucapital_social{dsEu, "capital_social", db::FieldKind::ShortText, 100};
    db::Field dsEucasa_asig_sanatate{dsEu, "casa_asig_sanatate", db::FieldKind::ShortText, 2};
    db::Field dsEunr_licenta_turism{dsEu, "nr_licenta_turism", db::FieldKind::ShortText, 20};
    db::Field dsEumod_plata_tva{dsEu, "mod_plata_tva", db::FieldKind::ShortText, 20};
    db::Field dsEugln{dsEu, "gln", db::FieldKind::ShortText, 13};
    db::Field dsEureges_cod_tip_angajator{dsEu, "reges_cod_tip_angajator", db::FieldKind::ShortText, 20};
    db::Field dsEureges_cod_forma_organizare{dsEu, "reges_cod_forma_organizare", db::FieldKind::ShortText,
                                             70};
    db::Field dsEureges_cod_forma_juridica{dsEu, "reges_cod_forma_juridica", db::FieldKind::ShortText, 48};
    db::Field dsEureges_cod_tip_societate{dsEu, "reges_cod_tip_societate", db::FieldKind::ShortText, 30};
    db::Field dsEureges_cod_forma_proprietate{dsEu, "reges_cod_forma_proprietate", db::FieldKind::ShortText,
                                              8};
    db::Field dsEureges_cod_act_id_pf{dsEu, "reges_cod_act_id_pf", db::FieldKind::ShortText, 25};
    db::Field dsEuda_nu_modif_ore_prez{dsEu, "da_nu_modif_ore_prez", db::FieldKind::Boolean};
    db::Field dsEuda_nu_dimin_avans_cu_ret{dsEu, "da_nu_dimin_avans_cu_ret", db::FieldKind::Boolean};
    db::Field dsEuda_nu_scadere_stoc_in_viitor{dsEu, "da_nu_scadere_stoc_in_viitor", db::FieldKind::Boolean};
    db::Field dsEuda_nu_impozit_profit{dsEu, "da_nu_impozit_profit", db::FieldKind::Boolean};
    db::Field dsEuda_nu_nevoi_firma{dsEu, "da_nu_nevoi_firma", db::FieldKind::Boolean};
    db::Field dsEuda_nu_platitor_tva_in_vama{dsEu, "da_nu_platitor_tva_in_vama", db::FieldKind::Boolean};
    // This field and pret_fact_cl_cu_tva, da_nu_fact_pe_calc, da_nu_fact_autocopy and
    // da_nu_aviz_autocopy share column names with fields of dsEmitent; each Field is bound to its
    // own query object.
    db::Field dsEuprez_of_stoc_fact_cl{dsEu, "prez_of_stoc_fact_cl", db::FieldKind::Boolean};
    db::Field dsEuda_nu_postcalcul{dsEu, "da_nu_postcalcul", db::FieldKind::Boolean};
    db::Field dsEuprez_of_stoc_av_exp{dsEu, "prez_of_stoc_av_exp", db::FieldKind::Boolean};
    db::Field dsEuprez_of_stoc_bte{dsEu, "prez_of_stoc_bte", db::FieldKind::Boolean};
    db::Field dsEuprez_of_stoc_bc{dsEu, "prez_of_stoc_bc", db::FieldKind::Boolean};
    db::Field dsEupret_fact_cl_cu_tva{dsEu, "pret_fact_cl_cu_tva", db::FieldKind::Boolean};
    db::Field dsEupret_nir_cu_tva{dsEu, "pret_nir_cu_tva", db::FieldKind::Boolean};
    db::Field dsEupret_cmd_client_cu_tva{dsEu, "pret_cmd_client_cu_tva", db::FieldKind::Boolean};
    db::Field dsEuda_nu_tva_neexigibil{dsEu, "da_nu_tva_neexigibil", db::FieldKind::Boolean};
    db::Field dsEuda_nu_list_fact_pr_ctl{dsEu, "da_nu_list_fact_pr_ctl", db::FieldKind::Boolean};
    db::Field dsEuda_nu_list_fact_neop_stoc{dsEu, "da_nu_list_fact_neop_stoc", db::FieldKind::Boolean};
    db::Field dsEuda_nu_bon_pe_calc{dsEu, "da_nu_bon_pe_calc", db::FieldKind::Boolean};
    db::Field dsEuda_nu_cmd_pe_extrasb{dsEu, "da_nu_cmd_pe_extrasb", db::FieldKind::Boolean};
    db::Field dsEuda_nu_fact_pe_calc{dsEu, "da_nu_fact_pe_calc", db::FieldKind::Boolean};
    db::Field dsEuda_nu_fact_autocopy{dsEu, "da_nu_fact_autocopy", db::FieldKind::Boolean};
    db::Field dsEuda_nu_aviz_autocopy{dsEu, "da_nu_aviz_autocopy", db::FieldKind::Boolean};
    db::Field dsEuda_nu_nir_in_mag_dest{dsEu, "da_nu_nir_in_mag_dest", db::FieldKind::Boolean};
    db::Field dsEuda_nu_politica_pret_punct_lucru{dsEu, "da_nu_politica_pret_punct_lucru",
                                                  db::FieldKind::Boolean};
    db::Field dsEuda_nu_nota_c_fara_restrictie{dsEu, "da_nu_nota_c_fara_restrictie", db::FieldKind::Boolean};
    db::Field dsEuda_nu_mon_cont_tip_doc{dsEu, "da_nu_mon_cont_tip_doc", db::FieldKind::Boolean};
    db::Field dsEuda_nu_balanta_pe_obiective{dsEu, "da_nu_balanta_pe_obiective", db::FieldKind::Boolean};
    db::Field dsEuda_nu_rezervare_stoc{dsEu, "da_nu_rezervare_stoc", db::FieldKind::Boolean};
    db::Field dsEuda_nu_contare_avz_c{dsEu, "da_nu_contare_avz_c", db::FieldKind::Boolean};
    db::Field dsEuda_nu_contare_nirad{dsEu, "da_nu_contare_nirad", db::FieldKind::Boolean};
    db::Field dsEuda_nu_autoinchidere_cmd_client{dsEu, "da_nu_autoinchidere_cmd_client",
                                                 db::FieldKind::Boolean};
    db::Field dsEuda_nu_autoinchidere_cmd_furn{dsEu, "da_nu_autoinchidere_cmd_furn", db::FieldKind::Boolean};
    db::Field dsEuda_nu_institutie_publica{dsEu, "da_nu_institutie_publica", db::FieldKind::Boolean};
    db::Field dsEuda_nu_balanta_pe_subunitati{dsEu, "da_nu_balanta_pe_subunitati", db::FieldKind::Boolean};
    db::Field dsEuda_nu_b_casa_stoc{dsEu, "da_nu_b_casa_stoc", db::FieldKind::Boolean};
    db::Field dsEuda_nu_b_casa_articol{dsEu, "da_nu_b_casa_articol", db::FieldKind::Boolean};
    db::Field dsEuda_nu_salarii_in_postcalcul{dsEu, "da_nu_salarii_in_postcalcul", db::FieldKind::Boolean};
    db::Field dsEuda_nu_turism_in_comision{dsEu, "da_nu_turism_in_comision", db::FieldKind::Boolean};
    db::Field dsEuda_nu_confirmare_comanda{dsEu, "da_nu_confirmare_comanda", db::FieldKind::Boolean};
    db::Field dsEuda_nu_micro_intreprindere{dsEu, "da_nu_micro_intreprindere", db::FieldKind::Boolean};
    db::Field dsEuda_nu_tva_nededus_cont_separat{dsEu, "da_nu_tva_nededus_cont_separat",
                                                 db::FieldKind::Boolean};
    // Seven Date columns run from here to data_lichidare, followed by three Integer columns.
    db::Field dsEureg_comert_data{dsEu, "reg_comert_data", db::FieldKind::Date};
    db::Field dsEureg_comert_data_suc{dsEu, "reg_comert_data_suc", db::FieldKind::Date};
    db::Field dsEudata_incep_activitate{dsEu, "data_incep_activitate", db::FieldKind::Date};
    db::Field dsEudata_gen_fact{dsEu, "data_gen_fact", db::FieldKind::Date};
    db::Field dsEudata_denominare{dsEu, "data_denominare", db::FieldKind::Date};
    db::Field dsEudata_avans{dsEu, "data_avans", db::FieldKind::Date};
    db::Field dsEudata_lichidare{dsEu, "data_lichidare", db::FieldKind::Date};
    db::Field dsEuformula_calcul_penalitati{dsEu, "formula_calcul_penalitati", db::FieldKind::Integer};
    db::Field dsEurotunjire_avans{dsEu, "rotunjire_avans", db::FieldKind::Integer};
    db::Field dsEurotunjire_lichidare{dsEu, "rotunjire_lichidare", db::FieldKind::Integer};
    db::Field dsEunr_pers_hand_suta_ang{dsEu, "nr_pers_hand_suta_ang", db::FieldKind::Float};
    db::Field dsEuproc_avans_co{dsEu, "proc_avans_co", db::FieldKind::Float};
    db::Field dsEuproc_avans{dsEu, "proc_avans", db::FieldKind::Float};
    db::Field dsEuproc_diminuare_bugetari{dsEu, "proc_diminuare_bugetari", db::FieldKind::Float};
    db::Field dsEuproc_impozit_profit{dsEu, "proc_impozit_profit", db::FieldKind::Float};
    db::Field dsEuproc_deductibilitate{dsEu, "proc_deductibilitate", db::FieldKind::Float};
    db::Field dsEunorma{dsEu, "norma", db::FieldKind::Float};
    db::Field dsEuval_limita_casa_lei{dsEu, "val_limita_casa_lei", db::FieldKind::Float};
    db::Field dsEuproc_penaliz_intirziere{dsEu, "proc_penaliz_intirziere", db::FieldKind::Float};
    // cod_forma_proprietate, cod_forma_organizare and cod_tip_societate are Float here, while the
    // reges_cod_ fields above are ShortText.
    db::Field dsEucod_forma_proprietate{dsEu, "cod_forma_proprietate", db::FieldKind::Float};
    db::Field dsEucod_forma_organizare{dsEu, "cod_forma_organizare", db::FieldKind::Float};
    db::Field dsEucod_tip_societate{dsEu, "cod_tip_societate", db::FieldKind::Float};
    db::Field dsEucod_siruta{dsEu, "cod_siruta", db::FieldKind::Float};
    // The two LongText columns close the dsEu field list.
    db::Field dsEujas_ip{dsEu, "jas_ip", db::FieldKind::LongText};
    db::Field dsEujas_ip_ext{dsEu, "jas_ip_ext", db::FieldKind::LongText};

    // The order log grid's styles, made for 96 dots per inch, and the sheet built from them.
    struct TcxStyleRepository {
        // buildStyleSheet gives each style a background colour. Some also get a text colour and an
        // 11-pixel MS Sans Serif face forced to an outline. For example, cxStyle9 is set to
        // background (49, 106, 197), white text and the bold face, and becomes the sheet's header.
        // cxStyle14 has the same colours without a font and becomes the selection. Styles 8 and
        // 11, 10 and 12, and 6 and 13 are built with the same arguments.
        grid::Style cxStyle1, cxStyle2, cxStyle3, cxStyle4, cxStyle5, cxStyle6, cxStyle7, cxStyle8, cxStyle9,
            cxStyle10, cxStyle11, cxStyle12, cxStyle13, cxStyle14;
    } cxStyleRepository1;
    // Its fourteen slots, from background through selection, are assigned in order from cxStyle1
    // to cxStyle14.
    grid::TableViewStyleSheet GridTableViewStyleSheetDevExpress;

    // Finds the link between one emitent and one mobile application. emitent must equal :pEmitent
    // exactly, while the application name is compared in lower case as in dsAplicatieMob. Unlike
    // dsAplicatieMob, its SQL does not test activ.
    db::Query dsAplicatieMobEmitent{QStringLiteral("dsAplicatieMobEmitent")};
    db::Field dsAplicatieMobEmitentaplicatie_mob{dsAplicatieMobEmitent, "aplicatie_mob",
                                                 db::FieldKind::ShortText, 100};
    db::Field dsAplicatieMobEmitentemitent{dsAplicatieMobEmitent, "emitent", db::FieldKind::ShortText, 100};
    // rol is LongText and so passes no size.
    db::Field dsAplicatieMobEmitentrol{dsAplicatieMobEmitent, "rol", db::FieldKind::LongText};

    // The login context, filled by the sign-in.
    QString glNumeFirma;
    // The constructor sets none of these, so each stays an empty QString until the sign-in assigns
    // it.
    QString glUser;
    QString glUserPass;
    QString glDataBase;
    QString glUserRol;
    QString glEuPL;
    QString glJasIP;
    QString glJasProtocol;
};

} // namespace wc

// Defined as nullptr in u_dmCon.cpp, so a TdmCon must be assigned to it before any unit reads a
// member through it.
extern wc::TdmCon* dmCon;

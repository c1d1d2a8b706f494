-- Registers a company in the central company directory (database zel_mob), or points its row
-- at a new ERP server. Run it again to change a value; it never makes a second row.
--
--   psql "host=DIRECTORY_HOST port=5432 dbname=zel_mob user=zel sslmode=require" \
--        -v company='Firma SRL' -v erp_host=erp.firma.ro -v erp_port=5432 -v erp_db=zel_firma \
--        -v hash_type=HashSHA2 -f register-company-directory.sql
--
-- company:   the name operators type at sign-in, exactly (letter case and blanks count)
-- erp_*:     where the company's ERP database is; the program connects there as role zel
-- hash_type: HashSHA2 when the ERP keeps operators' passwords as SHA-256 digests, '' when as typed
\set ON_ERROR_STOP on

update m_firma
set ip = :'erp_host', port = :'erp_port'::integer, db_name = :'erp_db', activ = true,
    pw_hash_type = nullif(:'hash_type', '')
where nume_firma = :'company';

insert into m_firma (nume_firma, ip, port, db_name, activ, m_site, pw_hash_type)
select :'company', :'erp_host', :'erp_port'::integer, :'erp_db', true, false, nullif(:'hash_type', '')
where not exists (select from m_firma where nume_firma = :'company');

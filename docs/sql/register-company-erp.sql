-- In the company's ERP database: enables wCartovia, gives an operator the right to use it (adding
-- the operator, or setting its password), and adds a shop whose orders are pulled. Run it again
-- to change a value; it never makes a second row.
--
--   psql "host=ERP_HOST port=5432 dbname=zel_firma user=zel sslmode=require" \
--        -v operator=ana -v password='…' -v hashed=true -v role=operator \
--        -v shop=magazin-1 -v shop_url=https://magazin.firma.ro/api/v1 \
--        -v shop_user=cartovia -v shop_password='…' -v series=WEB1 \
--        -f register-company-erp.sql
--
-- operator, password: what the operator types at sign-in (exact, letter case included)
-- hashed:   true when the directory row says HashSHA2 (the password is stored as its SHA-256
--           digest), false when it is stored as typed
-- role:     the operator's role in wCartovia (admin, operator, ...)
-- shop:     the shop's name in the order log; shop_url the base address of its REST API (the
--           program adds /orders?...); shop_user, shop_password its API account
-- series:   the ERP document series of the customer orders made from this shop's orders; they
--           are issued by the operator given
\set ON_ERROR_STOP on

insert into aplicatie_mob (aplicatie_mob, activ, obs)
values ('wcartovia', true, 'Import comenzi din magazinele Cartovia')
on conflict (aplicatie_mob) do update set activ = true;

insert into emitent (emitent, operator_parola, este_operator, discontinued, data_ins)
values (:'operator',
        case when :'hashed'::boolean then encode(sha256(convert_to(:'password', 'UTF8')), 'hex')
             else :'password' end,
        true, false, current_date)
on conflict (emitent) do update set operator_parola = excluded.operator_parola;

insert into aplicatie_mob_emitent (aplicatie_mob, emitent, rol)
values ('wcartovia', :'operator', :'role')
on conflict (aplicatie_mob, emitent) do update set rol = excluded.rol;

insert into config_cartovia (nume_site, base_url, user_name, pass, zel_emitent, zel_serie_cmd_c)
values (:'shop', :'shop_url', :'shop_user', :'shop_password', :'operator', :'series')
on conflict (nume_site) do update
set base_url = excluded.base_url, user_name = excluded.user_name, pass = excluded.pass,
    zel_emitent = excluded.zel_emitent, zel_serie_cmd_c = excluded.zel_serie_cmd_c;

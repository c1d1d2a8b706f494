#pragma once

// For tests that link the system library: the program's long-lived objects with the ERP
// connection routed to a throwaway database; failures shown by the error display are collected.
#include "context/u_dmCon.h"
#include "support/ApplicationObjects.h"
#include "support/DbConnect.h"
#include "support/TestDatabase.h"

namespace wc::test {

// The ERP schema and its stored functions, as the demo environment has them.
inline QStringList erpSchemaFiles() {
    return {sourcePath("demo/sql/erp_schema.sql"), sourcePath("demo/sql/erp_functions.sql")};
}

class ProgramFixture : public ApplicationObjectsFixture {
protected:
    explicit ProgramFixture(const QStringList& schemaFiles = erpSchemaFiles())
        : database(plainServer(), schemaFiles) {}

    void SetUp() override {
        ApplicationObjectsFixture::SetUp();
        pointAt(dmCon->conZel, database);
    }

    TestDatabase database;
};

} // namespace wc::test

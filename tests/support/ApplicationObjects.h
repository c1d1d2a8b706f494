#pragma once

// For tests that link the system library: the program's long-lived objects made as the program
// makes them; failures shown by the error display are collected instead of shown in a modal box.
#include "app/wCartovia.h"
#include "ui/Application.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace wc::test {

class ApplicationObjectsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        wc::ui::setFailureSink([this](const QString& text) { errors << text; });
        app::createApplicationObjects();
    }
    void TearDown() override {
        app::destroyApplicationObjects();
        wc::ui::setFailureSink(nullptr);
    }

    QStringList errors;
};

} // namespace wc::test

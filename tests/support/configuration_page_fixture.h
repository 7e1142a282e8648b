#pragma once
// A real Configuration page on a sheet of its own, for the tests of the
// logic that reaches the page: made and bound as the configuration logic's
// page (View_CFG and its Configuration_View) by Show_Page, unbound by
// Hide_Page, which puts back the View_CFG it found. Page is the
// Configuration_Page the test wants (one that counts what it is asked, say).

#include <QWidget>

#include <memory>

#include "config/configuration_view.h"
#include "config/views/configuration_page.h"
#include "frame/views/pages/cfg_page.h"

namespace test_support {

template <class Page = Configuration_Page>
struct Configuration_Page_Fixture {
    std::unique_ptr<QWidget> sheet;
    Cfg_View view;
    Page page;  // the configuration logic reaches the page through it
    Cfg_View* saved_view = nullptr;

    void Show_Page()
    {
        saved_view = View_CFG;
        sheet = std::make_unique<QWidget>();
        Cfg_Page_Build(sheet.get(), view);
        View_CFG = &view;
        Configuration_Set_View(&page);
    }
    void Hide_Page()
    {
        Configuration_Set_View(nullptr);
        View_CFG = saved_view;
        sheet.reset();
    }
};

}  // namespace test_support

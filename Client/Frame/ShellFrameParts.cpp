/*
 * Builds the two window factories the main frame needs: each makes its bar, hands it the shared
 * managers and only then creates the window, passing ownership back as a plain CWnd. The managers
 * are captured as raw pointers, so they must outlive the factories and the bars made.
 */
#include "Client/Frame/ShellFrameParts.h"

#include "Client/Host/OemWebPage.h"
#include "Client/Host/UIManager.h"
#include "Client/Navigation/ClientViewBar.h"
#include "Client/Navigation/NavigationBar.h"

MainFrameParts ShellFrameParts(IBusiness* business, CUIManager* ui) {
    MainFrameParts parts;
    parts.navigationBar = [ui](CWnd* parent, UINT id) {
        auto bar = std::make_unique<CNavigationBar>();
        bar->SetUIManager(ui);
        bar->Create(CRect(0, 0, 0, 0), parent, id);
        return std::unique_ptr<CWnd>(std::move(bar));
    };
    parts.clientViewBar = [business, ui](CWnd* parent, UINT id) {
        auto bar = std::make_unique<CClientViewBar>();
        bar->SetUIManager(ui);
        bar->SetBusiness(business);
        // Tested at each request, so a null business makes the request do nothing.
        bar->HomePanel().AppPanel().SetOpenWebPage([business] {
            if (business) OpenOemWebPage(business);
        });
        bar->Create(CRect(0, 0, 0, 0), parent, id);
        return std::unique_ptr<CWnd>(std::move(bar));
    };
    return parts;
}

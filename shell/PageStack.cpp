// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/PageStack.h"

#include "toolkit/AccessibleUnit.h"
#include "toolkit/ScrollPageUnit.h"

TPageStack::TPageStack(QWidget *parent) : QWidget(parent) {}

TPageStack::~TPageStack() = default;

void TPageStack::Clear()
{
    front_ = nullptr;
    for (std::unique_ptr<TScrollPage> &page : pages_)
        page.reset();
    pages_.clear();
}

std::vector<TScrollPage *> TPageStack::Pages() const
{
    std::vector<TScrollPage *> pages;
    for (const std::unique_ptr<TScrollPage> &page : pages_)
        pages.push_back(page.get());
    return pages;
}

void TPageStack::Raise(int n)
{
    TScrollPage *page = Page(n);
    front_ = page;
    // Raising the page also makes it the last child. The focus moves on
    // before the others hide: a page hidden with the focus would pass it on
    // as by Tab and scroll to what it held.
    page->show();
    page->raise();
    page->TakeFocus();
    for (const std::unique_ptr<TScrollPage> &other : pages_)
        if (other.get() != page && !other->isHidden()) {
            other->hide();
            NotifyPageShown(other.get(), false);
        }
    NotifyPageShown(page, true);
}

// SPDX-FileCopyrightText: 2026 Sorvanto developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's pages, one over the other in the area below its bars: the
// page in front shows and is the last child, every other is hidden.

#include <QWidget>

#include <memory>
#include <vector>

class TScrollPage;

class TPageStack : public QWidget {
public:
    explicit TPageStack(QWidget *parent);
    ~TPageStack() override;

    // Takes the page, made over this area, as the next number; nothing in
    // front changes.
    template <typename TPage>
    TPage *Add(std::unique_ptr<TPage> page)
    {
        TPage *added = page.get();
        pages_.push_back(std::move(page));
        return added;
    }
    // The pages go, from the first; none is in front until the next Raise.
    void Clear();

    int Count() const { return static_cast<int>(pages_.size()); }
    TScrollPage *Page(int n) const { return pages_.at(static_cast<size_t>(n)).get(); }
    std::vector<TScrollPage *> Pages() const;
    // The page in front; null before the first Raise.
    TScrollPage *Front() const { return front_; }
    // Brings page n to the front, the focus to it, and tells screen readers.
    void Raise(int n);

private:
    std::vector<std::unique_ptr<TScrollPage>> pages_;
    TScrollPage *front_ = nullptr;
};

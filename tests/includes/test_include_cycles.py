#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Sorvanto developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The include ring check on small trees written here."""

import contextlib
import io
import os
import tempfile
import unittest

import include_cycles


class IncludeRingTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        for name in include_cycles.FOLDERS:
            os.makedirs(os.path.join(self.root, name))

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, *included):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as source:
            source.write("// a source of the tree\n#pragma once\n")
            for name in included:
                source.write(f'#include "{name}"\n')
            source.write("#include <vector>\nint x;\n")

    def run_check(self):
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            status = include_cycles.main(["include_cycles.py", self.root])
        return status, errors.getvalue()

    def test_layers_that_include_downward_hold_no_ring(self):
        self.write("catalog/Soft.h")
        self.write("catalog/Soft.cpp", "Soft.h")
        self.write("catalog/SoftUnit.h", "Soft.h")
        self.write("catalog/SoftUnit.cpp", "SoftUnit.h", "catalog/Soft.h")
        self.write("pages/Page.cpp", "catalog/SoftUnit.h", "Generated.h")
        self.assertEqual(include_cycles.include_knots(self.root), [])
        self.assertEqual(self.run_check(), (0, ""))

    def test_a_header_and_its_source_are_one_unit(self):
        # Neither header includes the other: the ring closes through a .cpp.
        self.write("platform/Disc.h")
        self.write("platform/Disc.cpp", "platform/Disc.h", "platform/FolderDisc.h")
        self.write("platform/FolderDisc.h", "platform/Disc.h")
        self.write("platform/FolderDisc.cpp", "platform/FolderDisc.h")
        knots = include_cycles.include_knots(self.root)
        self.assertEqual(knots, [(["platform/Disc", "platform/FolderDisc"],
                                  ["platform/Disc", "platform/FolderDisc", "platform/Disc"])])
        status, errors = self.run_check()
        self.assertEqual(status, 1)
        self.assertIn("include ring: platform/Disc -> platform/FolderDisc -> platform/Disc", errors)

    def test_a_ring_across_folders_is_named_unit_by_unit(self):
        # Names beside the including file and names from the top both count.
        self.write("toolkit/Box.h", "Host.h")
        self.write("toolkit/Host.h", "art/Art.h")
        self.write("toolkit/art/Art.h", "pages/Page.h")
        self.write("pages/Page.h", "toolkit/Box.h")
        self.write("shell/Main.cpp", "pages/Page.h")
        knots = include_cycles.include_knots(self.root)
        self.assertEqual(len(knots), 1)
        units, ring = knots[0]
        self.assertEqual(units, ["pages/Page", "toolkit/Box", "toolkit/Host", "toolkit/art/Art"])
        self.assertEqual(ring, ["pages/Page", "toolkit/Box", "toolkit/Host", "toolkit/art/Art", "pages/Page"])

    def test_each_knot_is_told_with_all_its_units(self):
        self.write("catalog/A.h", "B.h")
        self.write("catalog/B.h", "A.h", "C.h")
        self.write("catalog/C.h", "B.h")
        self.write("tools/X.cpp", "tools/Y.h")
        self.write("tools/Y.h", "tools/X.h")
        self.write("tools/X.h")
        status, errors = self.run_check()
        self.assertEqual(status, 1)
        lines = errors.splitlines()
        self.assertIn("include ring: catalog/A -> catalog/B -> catalog/A "
                      "(the knot holds catalog/A, catalog/B, catalog/C)", lines)
        self.assertIn("include ring: tools/X -> tools/Y -> tools/X", lines)
        self.assertIn("2 include ring(s)", lines[-1])

    def test_includes_in_comments_or_angle_brackets_and_other_folders_do_not_count(self):
        self.write("catalog/A.h", "catalog/B.h")
        with open(os.path.join(self.root, "catalog/B.h"), "w", encoding="utf-8") as source:
            source.write('// #include "catalog/A.h" is what the comment says\n#include <catalog/A.h>\n')
        self.write("tests/A_test.cpp", "catalog/A.h")
        self.write("catalog/A_test_user.h", "tests/A_test.cpp")
        self.assertEqual(include_cycles.include_knots(self.root), [])

    def test_a_unit_that_includes_a_higher_layer_is_a_breach(self):
        # Downward and sideways are fine; tools may include any layer.
        self.write("platform/Disc.h", "catalog/Soft.h")
        self.write("catalog/Soft.h")
        self.write("toolkit/Box.cpp", "toolkit/Box.h", "platform/Disc.h")
        self.write("toolkit/Box.h")
        self.write("tools/Check.cpp", "shell/Main.h", "catalog/Soft.h")
        self.write("shell/Main.h", "pages/Page.h")
        self.write("pages/Page.h", "toolkit/Box.h")
        self.assertEqual(include_cycles.layer_breaches(self.root), [])
        self.assertEqual(self.run_check(), (0, ""))
        # A catalog unit reaching up to platform, a toolkit one to shell.
        self.write("catalog/Listing.cpp", "catalog/Soft.h", "platform/Disc.h")
        self.write("toolkit/art/Art.cpp", "shell/Main.h")
        self.assertEqual(include_cycles.layer_breaches(self.root),
                         [("catalog/Listing", "platform/Disc"), ("toolkit/art/Art", "shell/Main")])
        status, errors = self.run_check()
        self.assertEqual(status, 1)
        self.assertIn("layer breach: catalog/Listing includes platform/Disc, of a higher layer", errors)
        self.assertIn("layer breach: toolkit/art/Art includes shell/Main, of a higher layer", errors)
        self.assertNotIn("include ring", errors)

    def test_a_folder_that_is_no_checkout_is_refused(self):
        os.rmdir(os.path.join(self.root, "shell"))
        status, errors = self.run_check()
        self.assertEqual(status, 2)
        self.assertIn("not a checkout", errors)


if __name__ == "__main__":
    unittest.main()

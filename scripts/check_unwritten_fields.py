#!/usr/bin/env python3
"""Lists the fields of run-wide state that src/ reads and never writes.

Run-wide state is every object of static storage at namespace scope in src/ that is not const:
the shared blocks (one struct, one instance) and any other global object. A field of a block
(a member of a non-template struct declared in src/, reached from a global through its fields,
tables or vectors) or a global of any other type is reported when some routine reads it and no
routine of src/ gives it a value: it is only ever cleared (assigned zero, blanks or an empty
value, sized or filled with zeros) or not touched at all. A default member initialiser with a
value other than zero counts as its value.

The tool reads the syntax tree of every translation unit of src/ through libclang (the compile
commands of the build directory give the flags), so an access through a reference, a pointer,
an accessor such as Table1's operator() or a range-for loop variable counts for the field it
reaches. Writes it cannot see through (a non-const reference or pointer handed to a routine
outside src/, an iterator given to an algorithm that writes, a block built from a list of values
or handed out as raw words) count as writes, so that the list holds no field that some routine
may fill.

Speed: the system headers go into one precompiled header, each worker process walks a header of
src/ once, and the results of each unit are kept in BUILD/field-check-cache keyed by the contents
of the unit and of every src/ header it includes; a run after a small change parses only the
units that change touches.

Fields that only a file reader or a test fills, and that src/ therefore never writes, go on the
allow-list beside this file, one a line: the field's name, then its reason.

Exit status: 0 when every field found is on the allow-list and every allow-list entry is still
found; 1 otherwise; 2 on a usage or parse error.
"""

from __future__ import annotations

import argparse
import fnmatch
import glob
import hashlib
import json
import multiprocessing
import os
import shlex
import sys
import time

TOOL_VERSION = "1"


def import_cindex():
    """The Debian bindings live in the system's dist-packages; another interpreter may run us."""
    try:
        import clang.cindex as ci  # noqa: F401
    except ImportError:
        for d in sorted(glob.glob("/usr/lib/python3/dist-packages")):
            if d not in sys.path:
                sys.path.append(d)
        try:
            import clang.cindex as ci  # noqa: F401
        except ImportError:
            sys.stderr.write("check_unwritten_fields: the libclang Python bindings are missing "
                             "(Debian: apt-get install python3-clang); scripts/setup.sh installs them\n")
            sys.exit(2)
    import clang.cindex as ci
    if not ci.Config.loaded:
        try:
            ci.conf.lib  # noqa: B018 - loads the library
        except Exception:  # pragma: no cover - depends on the machine
            libs = sorted(glob.glob("/usr/lib/llvm-*/lib/libclang*.so*") +
                          glob.glob("/usr/lib/*/libclang-*.so*"))
            if not libs:
                sys.stderr.write("check_unwritten_fields: libclang not found\n")
                sys.exit(2)
            ci.Config.loaded = False
            ci.Config.set_library_file(libs[-1])
    return ci


ci = None  # set in each worker
K = None   # cursor kinds
T = None   # type kinds

# Methods of library types (and of src/ templates such as Table1) that hand out a reference,
# pointer or iterator into the object: the access goes on to whoever uses the result.
ACCESSORS = {"operator()", "operator[]", "at", "data", "front", "back", "begin", "end", "rbegin",
             "rend", "operator*", "operator->", "get", "value", "c_str", "str", "view"}
# Methods that size or empty a container, or fill it when their value argument is zero.
CLEARING = {"clear", "reserve", "shrink_to_fit"}
# Algorithms that write through the iterator or pointer at this argument position (None: every
# argument; the two-range transform writes through its last iterator but one).
WRITING_ALGORITHMS = {"fill": 0, "fill_n": 0, "copy": 2, "copy_n": 2, "copy_backward": 2,
                      "transform": "last but one", "iota": 0, "generate": 0, "generate_n": 0,
                      "memset": 0, "memcpy": 0, "memmove": 0, "reverse": 0, "sort": 0,
                      "stable_sort": 0, "swap_ranges": None, "replace": 0, "uninitialized_fill": 0,
                      "move": 2, "swap": None, "rotate": 0, "partial_sort": 0, "nth_element": 0}
ZEROING_ALGORITHMS = {"fill": 2, "fill_n": 2, "memset": 1}   # index of the value argument


def same(a, b):
    """Cursor identity by kind and extent: libclang's own equality also compares the parent a
    cursor was reached from, which differs between get_children() and get_arguments()."""
    if a is None or b is None or a.hash != b.hash:
        return False
    ea, eb = a.extent, b.extent
    return a.kind == b.kind and ea.start.offset == eb.start.offset and ea.end.offset == eb.end.offset


class Walker:
    """Collects, for one translation unit, the accesses to fields and globals declared in src/."""

    def __init__(self, tu, src_root):
        self.tu = tu
        self.src_root = src_root
        self.project_root = os.path.dirname(src_root.rstrip(os.sep))
        self.paths = {}
        self.walked = set()   # files whose declarations this walk went through
        self.events = {}     # key -> {"read": [...], "write": [...], "clear": [...]}
        self.fields = {}     # field usr -> description
        self.records = {}    # record usr -> description
        self.globals = {}    # var usr -> description
        self.alias = {}      # local var usr -> list of (key, is_record)
        self.seen_records = set()
        self.func = ""

    # ---- helpers -------------------------------------------------------------------------
    def real(self, name):
        r = self.paths.get(name)
        if r is None:
            r = self.paths[name] = os.path.realpath(name)
        return r

    def in_src(self, cursor):
        f = cursor.location.file
        return f is not None and self.real(f.name).startswith(self.src_root)

    def loc(self, cursor):
        loc = cursor.location
        f = loc.file
        name = os.path.relpath(self.real(f.name), self.project_root) if f else "?"
        return f"{name}:{loc.line}"

    def add(self, key, kind, cursor):
        e = self.events.setdefault(key, {"read": [], "write": [], "clear": []})
        lst = e[kind]
        where = f"{self.loc(cursor)} ({self.func})" if self.func else self.loc(cursor)
        if where not in lst and len(lst) < 4:
            lst.append(where)

    @staticmethod
    def strip(c):
        while c is not None and c.kind in (K.UNEXPOSED_EXPR, K.PAREN_EXPR, K.CSTYLE_CAST_EXPR,
                                           K.CXX_FUNCTIONAL_CAST_EXPR, K.CXX_STATIC_CAST_EXPR):
            kids = [k for k in c.get_children() if k.kind.is_expression()]
            if len(kids) != 1:
                break
            c = kids[0]
        return c

    def is_zero(self, c):
        """True when the expression is a zero, false, null, blank or empty value."""
        c = self.strip(c)
        if c is None:
            return False
        k = c.kind
        if k in (K.INTEGER_LITERAL, K.FLOATING_LITERAL):
            toks = [t.spelling for t in c.get_tokens()]
            if len(toks) != 1:
                return False
            s = toks[0].rstrip("fFlLuU").replace("'", "")
            try:
                return (int(s, 0) if k == K.INTEGER_LITERAL else float(s)) == 0
            except ValueError:
                return False
        if k == K.CXX_BOOL_LITERAL_EXPR:
            return [t.spelling for t in c.get_tokens()] == ["false"]
        if k == K.CXX_NULL_PTR_LITERAL_EXPR:
            return True
        if k == K.STRING_LITERAL:
            toks = [t.spelling for t in c.get_tokens()]
            return len(toks) == 1 and toks[0].strip('"').strip(" ") == ""
        if k == K.CHARACTER_LITERAL:
            return [t.spelling for t in c.get_tokens()] in (["' '"], ["'\\0'"])
        if k == K.UNARY_OPERATOR:
            kids = list(c.get_children())
            return len(kids) == 1 and self.is_zero(kids[0])
        if k == K.BINARY_OPERATOR:   # a = b = 0
            kids = list(c.get_children())
            return len(kids) == 2 and self.operator_token(c, kids[0]) == "=" and self.is_zero(kids[1])
        if k in (K.INIT_LIST_EXPR, K.CALL_EXPR, K.CXX_FUNCTIONAL_CAST_EXPR, K.UNEXPOSED_EXPR):
            if k == K.CALL_EXPR and (c.referenced is None or c.referenced.kind != K.CONSTRUCTOR):
                return False
            kids = [x for x in c.get_children() if x.kind.is_expression()]
            return all(self.is_zero(x) for x in kids)
        return False

    def operator_token(self, c, lhs):
        end = lhs.extent.end.offset
        for t in c.get_tokens():
            if t.extent.start.offset >= end:
                return t.spelling
        return ""

    def unary_token(self, c, operand):
        toks = list(c.get_tokens())
        if toks and toks[0].extent.start.offset < operand.extent.start.offset:
            return toks[0].spelling
        return toks[-1].spelling if toks else ""

    @staticmethod
    def nonconst_ref_or_ptr(t):
        t = t.get_canonical()
        if t.kind in (T.LVALUEREFERENCE, T.POINTER):
            return not t.get_pointee().is_const_qualified()
        return False

    def is_block_type(self, t):
        """A non-template struct or class declared in src/: its fields are tracked one by one."""
        t = t.get_canonical()
        if t.kind in (T.LVALUEREFERENCE, T.RVALUEREFERENCE):
            t = t.get_pointee().get_canonical()
        if t.kind != T.RECORD:
            return False
        d = t.get_declaration()
        if d is None or not self.in_src(d):
            return False
        return t.get_num_template_arguments() <= 0

    def callee_in_src(self, ref):
        return ref is not None and ref.location.file is not None and self.in_src(ref)

    # ---- classification ------------------------------------------------------------------
    def classify(self, node, stack):
        """Returns ("read"|"write"|"clear"|None, alias var cursor or None, whole) for the access
        `node` whose ancestors are `stack` (innermost last). whole is False once the access has
        gone on into a member of the object."""
        whole = True
        pointer_list = False
        i = len(stack) - 1
        while i >= 0:
            p = stack[i]
            k = p.kind
            if k == K.PAREN_EXPR or k == K.CONDITIONAL_OPERATOR and not same(node, next(p.get_children())):
                node = p
            elif k == K.UNEXPOSED_EXPR and pointer_list:
                node = p
            elif k == K.UNEXPOSED_EXPR:
                t = p.type.get_canonical()
                nt = node.type.get_canonical()
                if t.kind == T.POINTER and not t.get_pointee().is_const_qualified():
                    node = p   # array decay or a pointer that is loaded: still points into it
                elif t.kind == T.RECORD and not t.is_const_qualified() and nt.kind == T.RECORD:
                    node = p   # a derived-to-base or no-op cast of the object itself
                elif t.kind == T.RECORD and node.kind == K.CALL_EXPR and not t.is_const_qualified():
                    node = p
                else:
                    return "read", None, whole
            elif k == K.ARRAY_SUBSCRIPT_EXPR:
                if same(node, next(p.get_children())):
                    node = p
                    whole = False
                else:
                    return "read", None, whole
            elif k == K.MEMBER_REF_EXPR:
                ref = p.referenced
                if ref is not None and ref.kind == K.FIELD_DECL:
                    node = p
                    whole = False
                elif ref is not None and ref.kind in (K.CXX_METHOD, K.FUNCTION_TEMPLATE,
                                                      K.CONVERSION_FUNCTION):
                    call = stack[i - 1] if i >= 1 and stack[i - 1].kind == K.CALL_EXPR else None
                    if call is None:
                        return "read", None, whole
                    r = self.method_access(node, ref, call)
                    if r != "go":
                        return r, None, whole
                    node = call
                    i -= 1
                    whole = False
                else:
                    return "read", None, whole
            elif k == K.BINARY_OPERATOR:
                kids = list(p.get_children())
                if same(node, kids[0]) and self.operator_token(p, kids[0]) == "=":
                    return ("clear" if self.is_zero(kids[1]) else "write"), None, whole
                if (same(node, kids[0]) and self.operator_token(p, kids[0]) in ("+", "-")
                        and p.type.get_canonical().kind == T.POINTER):
                    node = p
                else:
                    return "read", None, whole
            elif k == K.COMPOUND_ASSIGNMENT_OPERATOR:
                kids = list(p.get_children())
                return ("write" if same(node, kids[0]) else "read"), None, whole
            elif k == K.UNARY_OPERATOR:
                op = self.unary_token(p, node)
                if op in ("++", "--"):
                    return "write", None, whole
                if op == "&" and self.nonconst_ref_or_ptr(p.type):
                    node = p
                elif op == "*":
                    node = p
                else:
                    return "read", None, whole
            elif k == K.CALL_EXPR:
                r = self.call_access(node, p)
                if r != "go":
                    return r, None, whole
                node = p
                whole = False
            elif k == K.INIT_LIST_EXPR:
                t = p.type.get_canonical()
                el = t.element_type if t.kind in (T.CONSTANTARRAY, T.INCOMPLETEARRAY) else None
                if t.kind == T.RECORD and t.get_num_template_arguments() > 0:
                    el = t.get_template_argument_type(0)   # std::array of pointers
                if el is not None and el.get_canonical().kind == T.POINTER \
                        and not el.get_canonical().get_pointee().is_const_qualified():
                    node = p   # a list of pointers into the state, walked on by a loop below
                    pointer_list = True
                else:
                    return "read", None, whole
            elif k == K.VAR_DECL:
                if pointer_list or self.nonconst_ref_or_ptr(p.type) or (
                        p.type.get_canonical().kind == T.RVALUEREFERENCE
                        and not p.type.get_canonical().get_pointee().is_const_qualified()):
                    if p.semantic_parent is not None and p.semantic_parent.kind in (
                            K.FUNCTION_DECL, K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR,
                            K.FUNCTION_TEMPLATE, K.LAMBDA_EXPR) or not p.get_usr():
                        return None, p, whole
                    return "write", None, whole
                return "read", None, whole
            elif k == K.CXX_FOR_RANGE_STMT:
                kids = list(p.get_children())
                var = kids[0]
                if not same(node, kids[1]):
                    return "read", None, whole
                vt = var.type.get_canonical()
                if self.nonconst_ref_or_ptr(vt) or (vt.kind == T.RVALUEREFERENCE and
                                                    not vt.get_pointee().is_const_qualified()):
                    return None, var, False
                return "read", None, whole
            elif k == K.RETURN_STMT:
                fn = self.current_function(stack)
                if fn is not None and self.nonconst_ref_or_ptr(fn.result_type):
                    return "write", None, whole
                return "read", None, whole
            elif k == K.CXX_UNARY_EXPR or k == K.CXX_TYPEID_EXPR:
                return None, None, whole   # sizeof, alignof, typeid: not evaluated
            elif k == K.MEMBER_REF:
                return "write", None, whole   # a constructor's member initialiser
            else:
                return "read", None, whole
            i -= 1
        return "read", None, whole

    def current_function(self, stack):
        for c in reversed(stack):
            if c.kind in (K.FUNCTION_DECL, K.CXX_METHOD, K.FUNCTION_TEMPLATE, K.CONVERSION_FUNCTION):
                return c
            if c.kind == K.LAMBDA_EXPR:
                return None
        return None

    def method_access(self, obj, method, call):
        """obj.method(...): 'go' when the result refers into obj, else the kind of access."""
        name = method.spelling
        if self.is_block_type(obj.type) and self.callee_in_src(method):
            return None   # the method's own body is read for its accesses
        if method.kind == K.CXX_METHOD and method.is_const_method() and not self.yields_pointer(method):
            return "read"
        args = list(call.get_arguments()) if call is not None else []
        if name in CLEARING:
            return "clear"
        if name == "resize":
            return "clear" if len(args) < 2 or self.is_zero(args[1]) else "write"
        if name == "assign":
            return "clear" if len(args) == 2 and self.is_zero(args[1]) and \
                args[0].type.get_canonical().kind not in (T.POINTER, T.RECORD) else "write"
        if name == "fill":
            return "clear" if len(args) == 1 and self.is_zero(args[0]) else "write"
        if name in ("operator=",):
            return "clear" if len(args) == 1 and self.is_zero(args[0]) else "write"
        if name in ACCESSORS:
            return "go"
        rt = method.result_type.get_canonical()
        if rt.kind in (T.LVALUEREFERENCE, T.POINTER) and not rt.get_pointee().is_const_qualified():
            return "go"
        return "write"

    @staticmethod
    def yields_pointer(method):
        """A const accessor of a table of pointers still hands out a pointer one can write through."""
        rt = method.result_type.get_canonical()
        if rt.kind == T.LVALUEREFERENCE:
            rt = rt.get_pointee().get_canonical()
        return rt.kind == T.POINTER and not rt.get_pointee().is_const_qualified()

    def call_access(self, node, call):
        ref = call.referenced
        kids = list(call.get_children())
        args = list(call.get_arguments())
        is_operator = ref is not None and ref.spelling.startswith("operator")
        if ref is not None and ref.kind in (K.CXX_METHOD, K.CONVERSION_FUNCTION) and kids and \
                same(node, kids[0]) and (is_operator or ref.kind == K.CONVERSION_FUNCTION):
            # The object of an operator: x = y, x += y, x(i), x[i], ...
            op = ref.spelling[len("operator"):].strip()
            if self.is_block_type(node.type) and self.callee_in_src(ref) and op != "=":
                return None
            if op == "=":
                rhs = args[1] if len(args) > 1 else (args[0] if args and not same(args[0], node) else None)
                return "clear" if rhs is not None and self.is_zero(rhs) else "write"
            if op in ("+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>=", "++", "--"):
                return "write"
            if ref.kind == K.CXX_METHOD and ref.is_const_method() and not self.yields_pointer(ref):
                return "read"
            if op in ("()", "[]", "*", "->"):
                return "go"
            return "read"
        if ref is None:
            return "read"
        # node is an argument: look at the parameter it binds to.
        if not args and ref.kind == K.CONSTRUCTOR:
            args = [x for x in kids if x.kind.is_expression()]   # a construction's arguments
        idx = None
        for j, a in enumerate(args):
            if same(a, node):
                idx = j
                break
        if idx is None:
            return "read"
        if is_operator and ref.kind == K.CXX_METHOD:
            idx -= 1    # the object is argument 0 of a member operator
        name = ref.spelling
        ptypes = []
        callee_type = ref.type.get_canonical()
        if callee_type.kind in (T.POINTER, T.LVALUEREFERENCE):
            callee_type = callee_type.get_pointee().get_canonical()   # a routine pointer
        if callee_type.kind == T.FUNCTIONPROTO:
            ptypes = list(callee_type.argument_types())
        if name in WRITING_ALGORITHMS and not self.callee_in_src(ref):
            pos = WRITING_ALGORITHMS[name]
            if pos is None:
                hit = True
            elif pos == "last but one":
                hit = idx == len(args) - 2
            else:
                hit = idx == pos
            if name == "fill" and idx == 1:
                hit = True   # the end of the range that fill writes
            if hit:
                z = ZEROING_ALGORITHMS.get(name)
                if z is not None and z < len(args) and self.is_zero(args[z]):
                    return "clear"
                return "write"
            return "read"
        if idx < 0 or idx >= len(ptypes):
            return "read"
        pt = ptypes[idx]
        if pt.get_canonical().kind in (T.UNEXPOSED, T.INVALID):
            # A template parameter (the pattern, not the instance, is what libclang names): an
            # iterator or pointer by value, or a forwarding reference.
            sp = pt.spelling.replace(" ", "")
            if (sp.endswith("&") and not sp.startswith("const")) or \
                    self.nonconst_ref_or_ptr(node.type):
                return "write"
            return "read"
        if self.nonconst_ref_or_ptr(pt):
            if self.is_block_type(node.type) and self.callee_in_src(ref):
                return None   # the callee's body is read for its accesses
            return "write"
        return "read"

    # ---- declarations --------------------------------------------------------------------
    def default_is_zero(self, decl):
        """True when a field or variable starts at zero: no initialiser or a zero/empty one."""
        toks = [t.spelling for t in decl.get_tokens()]
        try:
            at = toks.index(decl.spelling)
        except ValueError:
            return True
        rest = toks[at + 1:]
        if "=" not in rest and "{" not in rest and "(" not in rest:
            return True
        exprs = [c for c in decl.get_children() if c.kind.is_expression()]
        if not exprs:
            return True
        return self.is_zero(exprs[-1])

    def element_records(self, t, depth=0):
        """Block types held by a field of type t: itself, or the elements of its tables."""
        out = []
        if depth > 4:
            return out
        t = t.get_canonical()
        if t.kind in (T.CONSTANTARRAY, T.INCOMPLETEARRAY):
            return self.element_records(t.element_type, depth + 1)
        if t.kind == T.RECORD:
            if self.is_block_type(t):
                out.append(t.get_declaration().get_usr())
            n = t.get_num_template_arguments()
            for a in range(max(n, 0)):
                at = t.get_template_argument_type(a)
                if at.kind != T.INVALID:
                    out += self.element_records(at, depth + 1)
        return out

    def note_record(self, decl):
        usr = decl.get_usr()
        if usr in self.seen_records or not decl.is_definition():
            return
        self.seen_records.add(usr)
        fields = []
        for c in decl.get_children():
            if c.kind == K.FIELD_DECL:
                fu = c.get_usr()
                fields.append(fu)
                t = c.type.get_canonical()
                self.fields[fu] = {
                    "name": c.spelling, "record": usr, "decl": self.loc(c),
                    "block": self.is_block_type(c.type),
                    "elements": self.element_records(c.type),
                    "zero_default": self.default_is_zero(c) and not t.is_const_qualified()
                    and t.kind not in (T.LVALUEREFERENCE, T.RVALUEREFERENCE),
                }
        self.records[usr] = {"name": decl.spelling, "fields": fields, "decl": self.loc(decl)}

    def note_global(self, c):
        t = c.type.get_canonical()
        if t.is_const_qualified() or t.kind in (T.LVALUEREFERENCE, T.RVALUEREFERENCE):
            return
        toks = [x.spelling for x in c.get_tokens()]
        if "constexpr" in toks[: toks.index(c.spelling) if c.spelling in toks else 0]:
            return
        self.globals[c.get_usr()] = {
            "name": c.spelling, "decl": self.loc(c),
            "record": t.get_declaration().get_usr() if self.is_block_type(t) else None,
            "elements": self.element_records(t),
            "zero_default": self.default_is_zero(c),
        }

    # ---- traversal -----------------------------------------------------------------------
    def run(self, skip=frozenset()):
        """Walks the declarations of src/ files of the unit, but for the headers in `skip`, whose
        declarations an earlier walk went through already (a header reads the same in every
        unit that includes it)."""
        for c in self.tu.cursor.get_children():
            f = c.location.file
            if f is None:
                continue
            path = self.real(f.name)
            if not path.startswith(self.src_root) or path in skip:
                continue
            self.walked.add(path)
            self.visit(c, [])
        return {"events": self.events, "fields": self.fields, "records": self.records,
                "globals": self.globals, "walked": sorted(self.walked)}

    def visit(self, c, stack):
        try:
            k = c.kind
        except ValueError:   # a kind these bindings do not know: walk on below it
            k = None
        if k in (K.STRUCT_DECL, K.CLASS_DECL) and c.is_definition() and self.in_src(c):
            self.note_record(c)
        elif k == K.VAR_DECL and c.semantic_parent is not None and \
                c.semantic_parent.kind in (K.NAMESPACE, K.TRANSLATION_UNIT) and self.in_src(c):
            self.note_global(c)
        elif k == K.MEMBER_REF_EXPR:
            ref = c.referenced
            if ref is not None and ref.kind == K.FIELD_DECL and self.in_src(ref):
                self.access(c, ("field", ref.get_usr()), stack, self.is_block_type(ref.type))
        elif k == K.DECL_REF_EXPR:
            ref = c.referenced
            if ref is not None and ref.kind == K.VAR_DECL:
                u = ref.get_usr()
                if u in self.alias:
                    for key, is_record in self.alias[u]:
                        self.access(c, key, stack, is_record)
                elif ref.semantic_parent is not None and ref.semantic_parent.kind in (
                        K.NAMESPACE, K.TRANSLATION_UNIT) and self.in_src(ref):
                    self.access(c, ("global", u), stack, self.is_block_type(ref.type))
        elif k == K.INIT_LIST_EXPR and self.is_block_type(c.type):
            # A block built from a list of values: each field it names gets one.
            if not self.is_zero(c):
                self.add(("record", c.type.get_canonical().get_declaration().get_usr()), "write", c)
        elif k == K.CXX_REINTERPRET_CAST_EXPR:
            # A block handed out as raw words: the tool cannot follow which fields are written.
            for r in self.pointed_records(c):
                self.add(("record", r), "write", c)
        elif k == K.CALL_EXPR and c.referenced is not None:
            self.raw_call(c)
        elif k == K.MEMBER_REF:
            # A constructor's member initialiser: the value given is the field's start value.
            ref = c.referenced
            if ref is not None and ref.kind == K.FIELD_DECL and self.in_src(ref):
                self.add(("field", ref.get_usr()), "write", c)
        if k in (K.FUNCTION_DECL, K.CXX_METHOD, K.CONSTRUCTOR, K.DESTRUCTOR,
                 K.FUNCTION_TEMPLATE) and c.is_definition():
            saved, self.func = self.func, c.spelling
            stack.append(c)
            for ch in c.get_children():
                self.visit(ch, stack)
            stack.pop()
            self.func = saved
            return
        stack.append(c)
        for ch in c.get_children():
            self.visit(ch, stack)
        stack.pop()

    def pointed_records(self, cast):
        """Block types whose address the operand of a cast (or an argument) carries."""
        out = []
        for ch in cast.get_children():
            if not ch.kind.is_expression():
                continue
            t = self.strip_to_pointer(ch).type.get_canonical()
            if t.kind == T.POINTER:
                out += self.element_records(t.get_pointee())
        return out

    def strip_to_pointer(self, c):
        """The innermost expression of implicit casts that still has a pointer to a record."""
        best = c
        while c.kind in (K.UNEXPOSED_EXPR, K.PAREN_EXPR, K.CSTYLE_CAST_EXPR, K.CXX_STATIC_CAST_EXPR):
            kids = [x for x in c.get_children() if x.kind.is_expression()]
            if len(kids) != 1:
                break
            c = kids[0]
            t = c.type.get_canonical()
            if t.kind == T.POINTER and t.get_pointee().get_canonical().kind == T.RECORD:
                best = c
        return best

    def raw_call(self, call):
        """A library routine given a block's address (memcpy, read, ...) or a container of blocks
        given values to build one from (emplace_back, push_back of a value list)."""
        ref = call.referenced
        name = ref.spelling
        if name in ("emplace_back", "emplace", "emplace_front", "emplace_hint") and \
                not self.callee_in_src(ref):
            kids = list(call.get_children())
            if kids and kids[0].kind == K.MEMBER_REF_EXPR and list(call.get_arguments()):
                base = [x for x in kids[0].get_children() if x.kind.is_expression()]
                if base:
                    for r in self.element_records(base[0].type):
                        self.add(("record", r), "write", call)
            return
        if self.callee_in_src(ref) or ref.kind not in (K.FUNCTION_DECL,):
            return
        args = list(call.get_arguments())
        for j, a in enumerate(args):
            t = self.strip_to_pointer(a).type.get_canonical()
            if t.kind == T.POINTER and not t.get_pointee().is_const_qualified():
                recs = self.element_records(t.get_pointee())
                if not recs:
                    continue
                zero = name in ZEROING_ALGORITHMS and ZEROING_ALGORITHMS[name] < len(args) and \
                    self.is_zero(args[ZEROING_ALGORITHMS[name]])
                for r in recs:
                    self.add(("record", r), "clear" if zero else "write", call)

    def access(self, node, key, stack, is_record):
        kind, alias_var, whole = self.classify(node, stack)
        if alias_var is not None:
            if is_record and not whole:
                return   # a member of the block is aliased: that member's own access counts
            self.alias.setdefault(alias_var.get_usr(), []).append((key, is_record))
            return
        if kind is None:
            return
        if is_record:
            # A block reached as a whole: its fields count one by one where they are named; a
            # value given to the whole object goes to all of its fields.
            if not whole or kind == "read":
                return
            key = (key[0] + "-whole", key[1])
        self.add(key, kind, node)


# ---- driver ----------------------------------------------------------------------------------
def _init_worker():
    global ci, K, T
    ci = import_cindex()
    K = ci.CursorKind
    T = ci.TypeKind


WALKED = set()   # headers this worker process has walked already


def parse_one(job):
    """Parses one unit and walks it. Headers this process walked before are skipped unless the
    job asks for a full walk."""
    path, args, src_root, full = job
    index = ci.Index.create()
    t0 = time.time()
    try:
        tu = index.parse(path, args=args)
    except ci.TranslationUnitLoadError as e:
        return {"path": path, "error": f"cannot parse: {e}"}
    errors = [f"{d.location.file}:{d.location.line}: {d.spelling}" for d in tu.diagnostics
              if d.severity >= ci.Diagnostic.Error]
    if errors:
        return {"path": path, "error": "\n".join(errors[:10])}
    deps = sorted({os.path.realpath(i.include.name) for i in tu.get_includes()
                   if os.path.realpath(i.include.name).startswith(src_root)})
    skip = frozenset() if full else frozenset(WALKED - {path})
    result = Walker(tu, src_root).run(skip)
    WALKED.update(result["walked"])
    result["events"] = [[list(k), v] for k, v in result["events"].items()]
    return {"path": path, "deps": deps, "result": result, "seconds": time.time() - t0}


def kept_flags(argv, directory, source):
    """The flags that decide what the parser sees: include paths, macros and the language."""
    out, i = [], 1
    while i < len(argv):
        a = argv[i]
        nxt = argv[i + 1] if i + 1 < len(argv) else None
        if a in ("-I", "-isystem", "-idirafter", "-D", "-U", "-include") and nxt is not None:
            a, i = a + nxt if a in ("-I", "-D", "-U") else a, i + 1
            if a in ("-isystem", "-idirafter", "-include"):
                out += [a, os.path.join(directory, nxt)]
                i += 1
                continue
        if a.startswith("-I"):
            out.append("-I" + os.path.join(directory, a[2:]))
        elif a.startswith(("-D", "-U", "-std=")):
            out.append(a)
        i += 1
    return out


def compile_jobs(root, build_dir):
    src_root = os.path.join(os.path.realpath(root), "src") + os.sep
    db = os.path.join(build_dir, "compile_commands.json") if build_dir else None
    jobs = []
    if db and os.path.exists(db):
        for e in json.load(open(db)):
            f = os.path.realpath(os.path.join(e["directory"], e["file"]))
            if f.startswith(src_root):
                argv = shlex.split(e["command"]) if "command" in e else list(e["arguments"])
                jobs.append((f, kept_flags(argv, e["directory"], f)))
    else:
        for f in sorted(glob.glob(os.path.join(src_root, "**", "*.cpp"), recursive=True)):
            jobs.append((os.path.realpath(f), ["-std=c++20", "-I" + src_root.rstrip(os.sep)]))
    # GCC's own headers (quadmath.h) come after clang's, which keep their priority.
    gcc_include = None
    try:
        import subprocess
        r = subprocess.run(["gcc", "-print-file-name=include"], capture_output=True, text=True)
        if r.returncode == 0 and os.path.isdir(r.stdout.strip()):
            gcc_include = r.stdout.strip()
    except OSError:
        pass
    uniq = {}
    for f, a in jobs:
        uniq.setdefault(f, a + (["-idirafter", gcc_include] if gcc_include else []))
    return src_root, sorted(uniq.items())


def file_hash(path):
    h = hashlib.sha256()
    with open(path, "rb") as fh:
        h.update(fh.read())
    return h.hexdigest()


def cache_key(path, args, deps):
    h = hashlib.sha256()
    h.update(TOOL_VERSION.encode())
    h.update(file_hash(os.path.abspath(__file__)).encode())
    h.update(json.dumps([a for a in args if not a.endswith(".pch")]).encode())
    for d in [path] + list(deps):
        h.update(d.encode())
        h.update(file_hash(d).encode() if os.path.exists(d) else b"gone")
    return h.hexdigest()


def system_headers(paths):
    """The <...> headers the sources include: they go into one precompiled header, which saves
    most of each unit's parse. (Only a speed-up: the units are parsed in full either way.)"""
    names = set()
    for p in paths:
        with open(p, errors="replace") as fh:
            for line in fh:
                line = line.strip()
                if line.startswith("#include <") and line.endswith(">"):
                    names.add(line[len("#include <"):-1])
    return sorted(names)


def precompiled_std(src_root, flags, work_dir):
    """Builds (or reuses) the precompiled system headers for units parsed with `flags`."""
    hdrs = system_headers(glob.glob(os.path.join(src_root, "**", "*.[ch]pp"), recursive=True))
    text = "".join(f"#include <{h}>\n" for h in hdrs)
    lib = ci.conf.get_filename()
    stamp = str(os.stat(lib).st_mtime) if os.path.exists(lib) else lib
    key = hashlib.sha256((text + json.dumps(flags) + lib + stamp).encode()).hexdigest()[:16]
    pch = os.path.join(work_dir, f"std-{key}.pch")
    if os.path.exists(pch):
        return pch
    os.makedirs(work_dir, exist_ok=True)
    header = os.path.join(work_dir, f"std-{key}.hpp")
    with open(header, "w") as fh:
        fh.write(text)
    tu = ci.Index.create().parse(header, args=flags + ["-x", "c++-header"])
    if any(d.severity >= ci.Diagnostic.Error for d in tu.diagnostics):
        return None
    tmp = pch + f".{os.getpid()}.tmp"
    tu.save(tmp)
    os.replace(tmp, pch)
    return pch


def run_jobs(todo, jobs_n):
    if jobs_n > 1 and len(todo) > 1:
        with multiprocessing.Pool(min(jobs_n, len(todo)), initializer=_init_worker) as pool:
            return list(pool.imap_unordered(parse_one, todo, chunksize=1))
    _init_worker()
    return [parse_one(j) for j in todo]


def analyse(root, build_dir, jobs_n, cache_dir, quiet):
    src_root, jobs = compile_jobs(root, build_dir)
    if not jobs:
        sys.stderr.write(f"check_unwritten_fields: no sources under {src_root}\n")
        sys.exit(2)
    _init_worker()
    cache = {}
    cache_file = os.path.join(cache_dir, "field-check-cache.json") if cache_dir else None
    if cache_file and os.path.exists(cache_file):
        try:
            cache = json.load(open(cache_file))
        except (OSError, ValueError):
            cache = {}
    results, todo = {}, []
    for f, args in jobs:
        c = cache.get(f)
        if c and c.get("key") == cache_key(f, args, c.get("deps", [])):
            results[f] = c
        else:
            todo.append((f, args))
    t0 = time.time()
    if todo:
        import tempfile
        with tempfile.TemporaryDirectory() as tmp:
            groups = {}
            for f, args in todo:
                groups.setdefault(json.dumps(args), []).append(f)
            pchs = {g: precompiled_std(src_root, json.loads(g), cache_dir or tmp) for g in groups}
            work = [(f, args + (["-include-pch", pchs[json.dumps(args)]] if pchs[json.dumps(args)]
                               else []), src_root, False) for f, args in todo]
            # The larger units first, so that the pool ends together.
            work.sort(key=lambda w: -os.path.getsize(w[0]))
            outs = run_jobs(work, jobs_n)
            errors = [o for o in outs if "error" in o]
            if errors:
                for o in errors:
                    sys.stderr.write(f"check_unwritten_fields: {o['path']}: {o['error']}\n")
                sys.exit(2)
            argmap = dict(jobs)
            for o in outs:
                o["key"] = cache_key(o["path"], argmap[o["path"]], o["deps"])
                results[o["path"]] = o
            # Every header some unit includes must have been walked by a unit kept: walk again,
            # in full, one unit for each header that was left out.
            walked = set().union(*(r["result"]["walked"] for r in results.values()))
            missing = set().union(*(r["deps"] for r in results.values())) - walked
            again = []
            for f, r in sorted(results.items()):
                if missing & set(r["deps"]):
                    again.append(f)
                    missing -= set(r["deps"])
            if again:
                work = [(f, argmap[f] + (["-include-pch", pchs[json.dumps(argmap[f])]]
                                         if pchs.get(json.dumps(argmap[f])) else []), src_root, True)
                        for f in again]
                for o in run_jobs(work, jobs_n):
                    if "error" in o:
                        sys.stderr.write(f"check_unwritten_fields: {o['path']}: {o['error']}\n")
                        sys.exit(2)
                    o["key"] = cache_key(o["path"], argmap[o["path"]], o["deps"])
                    results[o["path"]] = o
    if cache_file:
        os.makedirs(cache_dir, exist_ok=True)
        tmp = cache_file + ".tmp"
        with open(tmp, "w") as fh:
            json.dump({f: {k: r[k] for k in ("key", "deps", "result")} for f, r in results.items()}, fh)
        os.replace(tmp, cache_file)
    if not quiet:
        sys.stderr.write(f"check_unwritten_fields: {len(jobs)} translation units, {len(todo)} parsed "
                         f"in {time.time() - t0:.1f} s\n")
    return merge([r["result"] for r in results.values()])


def merge(parts):
    events, fields, records, globals_ = {}, {}, {}, {}
    for p in parts:
        fields.update(p["fields"])
        records.update(p["records"])
        globals_.update(p["globals"])
        for k, v in p["events"]:
            e = events.setdefault(tuple(k), {"read": [], "write": [], "clear": []})
            for kind, locs in v.items():
                for l in locs:
                    if l not in e[kind] and len(e[kind]) < 4:
                        e[kind].append(l)
    return events, fields, records, globals_


def findings(events, fields, records, globals_):
    """Returns {name: detail} of every tracked field or global read and never written."""
    # Names: the path from a global through the fields of the blocks it holds.
    names = {}           # field usr -> display name
    record_paths = {}    # record usr -> path prefix
    queue = []
    for gu, g in sorted(globals_.items(), key=lambda kv: kv[1]["name"]):
        if g["record"]:
            if g["record"] not in record_paths:
                record_paths[g["record"]] = g["name"]
                queue.append(g["record"])
        for r in g["elements"]:
            if r != g["record"] and r not in record_paths:
                record_paths[r] = g["name"] + "()"
                queue.append(r)
    while queue:
        r = queue.pop(0)
        rec = records.get(r)
        if rec is None:
            continue
        for fu in rec["fields"]:
            f = fields[fu]
            names[fu] = record_paths[r] + "." + f["name"]
            for er in f["elements"]:
                if er not in record_paths:
                    record_paths[er] = names[fu] + ("" if f["block"] else "()")
                    queue.append(er)

    # A value given to a whole block (or whole block-typed field) reaches all of its fields.
    written_records = set()

    def spread(r):
        if r in written_records or r not in records:
            return
        written_records.add(r)
        for fu in records[r]["fields"]:
            for er in fields[fu]["elements"]:
                spread(er)

    for (kind, usr), e in events.items():
        if kind == "record" and e["write"]:
            spread(usr)
        if kind.endswith("-whole") and e["write"]:
            if kind == "global-whole" and usr in globals_ and globals_[usr]["record"]:
                spread(globals_[usr]["record"])
            elif kind == "field-whole" and usr in fields:
                for er in fields[usr]["elements"]:
                    spread(er)

    found = {}
    for fu, name in names.items():
        f = fields[fu]
        if f["block"]:
            continue
        if f["record"] in written_records:
            continue
        e = events.get(("field", fu), {"read": [], "write": [], "clear": []})
        if e["read"] and not e["write"] and f["zero_default"]:
            found[name] = {"decl": f["decl"], **e}
    for gu, g in globals_.items():
        if g["record"]:
            continue
        e = events.get(("global", gu), {"read": [], "write": [], "clear": []})
        if e["read"] and not e["write"] and g["zero_default"]:
            found[g["name"]] = {"decl": g["decl"], **e}
    return found


def read_allow_list(path):
    allow = {}
    if not path or not os.path.exists(path):
        return allow
    for n, line in enumerate(open(path), 1):
        s = line.strip()
        if not s or s.startswith("#"):
            continue
        parts = s.split(None, 1)
        if len(parts) < 2:
            sys.stderr.write(f"check_unwritten_fields: {path}:{n}: an entry needs its reason\n")
            sys.exit(2)
        allow[parts[0]] = parts[1]
    return allow


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--root", default=os.path.dirname(here), help="project root holding src/")
    ap.add_argument("--build", default=None, help="build directory with compile_commands.json "
                    "(default: ROOT/build)")
    ap.add_argument("--allow", default=os.path.join(here, "unwritten_fields_allow.txt"),
                    help="allow-list file")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    ap.add_argument("--cache-dir", default=None, help="default: BUILD/field-check-cache; "
                    "'none' disables the cache")
    ap.add_argument("--all", action="store_true", help="list allow-listed fields too")
    ap.add_argument("--quiet", action="store_true")
    a = ap.parse_args(argv)
    build = a.build or os.path.join(a.root, "build")
    cache_dir = None if a.cache_dir == "none" else (a.cache_dir or os.path.join(build, "field-check-cache"))
    if not os.path.isdir(build):
        cache_dir = None if a.cache_dir is None else cache_dir
    allow = read_allow_list(a.allow)
    found = findings(*analyse(a.root, build, max(1, a.jobs), cache_dir, a.quiet))

    def allowed(name):
        return any(fnmatch.fnmatchcase(name, entry) for entry in allow)

    bad = 0
    for name in sorted(found):
        d = found[name]
        if allowed(name) and not a.all:
            continue
        tag = "allowed" if allowed(name) else "READ, NEVER WRITTEN"
        if not allowed(name):
            bad += 1
        print(f"{tag}: {name}  (declared {d['decl']})")
        for r in d["read"]:
            print(f"    read at {r}")
        for c in d["clear"]:
            print(f"    cleared at {c}")
    stale = sorted(e for e in allow if not any(fnmatch.fnmatchcase(n, e) for n in found))
    for name in stale:
        print(f"STALE ALLOW-LIST ENTRY: {name}  (now written, or no longer read or declared)")
    if bad or stale:
        print(f"check_unwritten_fields: {bad} field(s) read and never written, "
              f"{len(stale)} stale allow-list entr{'y' if len(stale) == 1 else 'ies'}")
        return 1
    if not a.quiet:
        print(f"check_unwritten_fields: every field read is written ({len(allow)} allow-listed)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

/* SPDX-License-Identifier: MIT */
/* The string buffer's comparison (strbuf_perf.c) run from a shared library:
 * the library, built over the static vec8, does all the work. */
int strbuf_main(int argc, char** argv);

int main(int argc, char** argv) {
    return strbuf_main(argc, argv);
}

/* The physical limit of a batch rename: list a folder, name every entry, rename it without replacing. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/*
 * c_loop rename|name prefix|pattern FOLDER
 *
 *   rename   lists FOLDER, makes each new name and moves the entry with renameat2(RENAME_NOREPLACE)
 *   name     lists FOLDER and makes each new name, touching nothing (the list-and-name-only floor)
 *   prefix   the new name is "new_" followed by the old one
 *   pattern  the first run of digits gets an "n" before it, as the Perl substitution s/(\d+)/n$1/
 *
 * Prints the number of names made; exits 1 on the first failure, 2 on a usage error.
 */

enum { NAME_MAX_BYTES = 4096 };

typedef int (*namer)(const char *old, char *out);

/* "new_" + old: the prefix job. */
static int name_prefix(const char *old, char *out)
{
    return snprintf(out, NAME_MAX_BYTES, "new_%s", old) < NAME_MAX_BYTES;
}

/* An "n" before the first digit run: the pattern job. A name without digits keeps its name. */
static int name_pattern(const char *old, char *out)
{
    size_t at = strcspn(old, "0123456789");
    if (old[at] == '\0')
        return snprintf(out, NAME_MAX_BYTES, "%s", old) < NAME_MAX_BYTES;
    return snprintf(out, NAME_MAX_BYTES, "%.*sn%s", (int)at, old, old + at) < NAME_MAX_BYTES;
}

/* The names are read in full before any rename: a folder that changes while it is being read may
 * hand a renamed entry back a second time (tmpfs does, with its growing offsets). */
typedef struct {
    char **names;
    size_t count;
    size_t capacity;
} name_list;

static int list_folder(int folder, name_list *list)
{
    DIR *dir = fdopendir(dup(folder));
    if (dir == NULL)
        return 0;
    struct dirent *entry;
    while ((entry = readdir(dir)) != NULL) {
        if (entry->d_name[0] == '.')
            continue; /* hidden entries are not listed, as the renamers do */
        if (list->count == list->capacity) {
            list->capacity = list->capacity ? 2 * list->capacity : 1024;
            list->names = realloc(list->names, list->capacity * sizeof *list->names);
            if (list->names == NULL)
                return 0;
        }
        list->names[list->count++] = strdup(entry->d_name);
    }
    closedir(dir);
    return 1;
}

int main(int argc, char **argv)
{
    if (argc != 4 || (strcmp(argv[1], "rename") != 0 && strcmp(argv[1], "name") != 0)
        || (strcmp(argv[2], "prefix") != 0 && strcmp(argv[2], "pattern") != 0)) {
        fprintf(stderr, "usage: c_loop rename|name prefix|pattern FOLDER\n");
        return 2;
    }
    int apply = strcmp(argv[1], "rename") == 0;
    namer make_name = strcmp(argv[2], "prefix") == 0 ? name_prefix : name_pattern;

    int folder = open(argv[3], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    name_list list = {0};
    if (folder < 0 || !list_folder(folder, &list)) {
        perror(argv[3]);
        return 1;
    }

    /* The name-only variant folds every name into a checksum so the compiler cannot drop the work. */
    unsigned long checksum = 0;
    char new_name[NAME_MAX_BYTES];
    for (size_t i = 0; i < list.count; ++i) {
        if (!make_name(list.names[i], new_name)) {
            fprintf(stderr, "%s: name too long\n", list.names[i]);
            return 1;
        }
        if (!apply) {
            checksum += strlen(new_name) + (unsigned char)new_name[0];
            continue;
        }
        if (strcmp(new_name, list.names[i]) != 0
            && renameat2(folder, list.names[i], folder, new_name, RENAME_NOREPLACE) != 0) {
            perror(list.names[i]);
            return 1;
        }
    }
    printf("%zu names made (checksum %lu)\n", list.count, checksum);
    return 0;
}

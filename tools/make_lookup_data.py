#!/usr/bin/env python3
"""Makes resources/lookup/lookup-codes.tsv, the delivered lookup data.

Every entry the user picks from a list (countries, provinces and states, currencies, the
drop-list items and the NR4 income codes) is one line of that file: record number, topic,
code, English description, French description. The program builds its two lookup table
files, "English.TPS" and "French.TPS", from it.

Country, province, state and currency names come from Debian's iso-codes package (its JSON
files and the French translations in its .mo files); everything else is written here.

Decisions kept here (each table below says why it exists):

- Record numbers are what the other tables store, so a published number never changes. A
  few numbers are named by the program itself (PINNED). When the data file already exists,
  its numbers are kept; a new entry gets the next number above the highest one published,
  and an entry that the sources no longer hold stays, with its published texts, so that no
  stored number loses its entry. On the first run the numbers go out in (topic, code)
  order, skipping the pinned ones.
- A description holds at most 35 characters, all of them Windows-1252 characters, and no
  two descriptions of a topic are equal without regard to letter case (the description key
  is unique and case-insensitive). Names too long for the field get a curated short form,
  never a cut word. The generator refuses to write a file that breaks any of these rules.
- The first letter of every name is a capital ("île Bouvet" becomes "Île Bouvet"), so that
  names of one kind look and sort alike.
- Countries and currencies of the 2009 tax year that ISO has withdrawn since are kept: a
  2009 payment was made, and a 2009 address written, with them.
- Drop-list items (topics 7 to 17) are stored by position, so their codes are "1", "2", ...
  in display order; their English texts are those of the forms' built-in lists.
- Income codes are those whose use in 2009 is established; "00" stands for an income line
  left unused. The English labels are short forms of the authority's wording; the French
  labels use the authority's French acronyms (RPDB, REEI, CELI, FERR, REER, RPC, RRQ).
- Descriptions use the plain hyphen, which the user can type when looking up by
  description.

Run it from anywhere (Python 3 standard library only):

    python3 tools/make_lookup_data.py

and commit resources/lookup/lookup-codes.tsv. The output depends only on the iso-codes
files and the data file already published, so a second run changes nothing.
"""

import argparse
import gettext
import json
import os
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_OUTPUT = os.path.join(REPO, "resources", "lookup", "lookup-codes.tsv")
HEADER = "number\ttopic\tcode\tenglish\tfrench"
# The first line: the version of the data, one higher each time the entries change, by which a
# program brings lookup files made from older data up to date.
VERSION = "version\t%d"
DESC_WIDTH = 35
CODE_WIDTH = 4

COUNTRY, PROVINCE, STATE, PROV_STATE, CURRENCY, INCOME = 1, 2, 3, 4, 6, 25

# Record numbers the program names in its code.
PINNED = {
    (COUNTRY, "USA"): 1,
    (COUNTRY, "CAN"): 4,
    (PROV_STATE, "BC"): 183,
    (PROV_STATE, "QC"): 190,
    (CURRENCY, "CAD"): 155,
    (INCOME, "00"): 429,
}

# Curated names by code: (English, French); None keeps the source's text.
COUNTRY_NAMES = {
    # Too long for the field.
    "COD": ("Congo, Democratic Republic of the", None),
    "IOT": (None, "Territoire brit. de l'océan Indien"),
    "LAO": (None, "Lao, Rép. démocratique populaire"),
    "PRK": ("Korea, Democratic People's Rep. of", "Corée, Rép. populaire démocratique"),
    "SGS": ("S. Georgia and S. Sandwich Islands", "Géorgie du Sud, îles Sandwich du S."),
    # The territory's name until 2009.
    "SHN": ("Saint Helena and Dependencies", "Sainte-Hélène et dépendances"),
    "UMI": ("US Minor Outlying Islands", "Îles mineures éloignées des É.-U."),
    "VAT": (None, "Saint-Siège (Cité du Vatican)"),
    "VEN": (None, "Vénézuela, République bolivarienne"),
    # Letter case of the translation.
    "BOL": (None, "Bolivie, État plurinational de"),
}

# In ISO 3166-1 during 2009, withdrawn in 2010; read from ISO 3166-3.
WITHDRAWN_COUNTRIES = ["ANT"]

# The provinces and territories; French names as Canada writes them.
PROVINCE_NAMES = {
    "NB": (None, "Nouveau-Brunswick"),
    "NT": (None, "Territoires du Nord-Ouest"),
    "PE": (None, "Île-du-Prince-Édouard"),
}

# The state codes the authority's schema accepts (its stateType, less "ZZ"): the states, the
# District of Columbia, the territories and the freely associated states. The last three
# are not subdivisions of the USA in ISO 3166-2; their names are those of ISO 3166-1.
STATE_CODES = [
    "AL", "NV", "AK", "NH", "AZ", "NJ", "AR", "NM", "CA", "NY", "CO", "NC", "CT", "ND", "DE",
    "OH", "DC", "OK", "FL", "OR", "GA", "PA", "HI", "RI", "ID", "SC", "IL", "SD", "IN", "TN",
    "IA", "TX", "KS", "UT", "KY", "VT", "LA", "VA", "ME", "WA", "MD", "WV", "MA", "WI", "MI",
    "WY", "MN", "MS", "MO", "MT", "NE", "PR", "AS", "FM", "GU", "MH", "MP", "PW", "VI",
]
ASSOCIATED_STATES = {"FM", "MH", "PW"}

STATE_NAMES = {
    "HI": (None, "Hawaï"),
    "WV": (None, "Virginie-Occidentale"),
}

OUTSIDE = ("ZZ", "Outside Canada and the USA", "Hors du Canada et des États-Unis")

CURRENCY_NAMES = {
    # Too long for the field.
    "UYI": ("Uruguay Peso en Unidades Indexadas", "Peso uruguayen en unités indexées"),
    "XBA": ("Bond Markets Unit (EURCO)", "Unité obligataire (EURCO)"),
    "XBB": ("Bond Markets Unit (E.M.U.-6)", "Unité obligataire (U.M.E.-6)"),
    "XBC": ("Bond Markets Unit (E.U.A.-9)", "Unité obligataire (U.E.C.-9)"),
    "XBD": ("Bond Markets Unit (E.U.A.-17)", "Unité obligataire (U.E.C.-17)"),
    "XUA": (None, "Unité de compte de la BAD"),
    # Two codes under one name: the newer one says which it is.
    "SLL": ("Leone (old)", "Leone (ancien)"),
    "VED": ("Bolívar Digital", "Bolívar numérique"),
    # Mistakes of the translation, or no translation at all.
    "AFN": (None, "Afghani"),
    "AOA": (None, "Kwanza"),
    "AZN": (None, "Manat azerbaïdjanais"),
    "CNY": (None, "Yuan renminbi"),
    "ERN": (None, "Nakfa"),
    "ILS": (None, "Nouveau shekel israélien"),
    "LRD": (None, "Dollar libérien"),
    "MKD": (None, "Denar macédonien"),
    "PEN": (None, "Sol"),
    "PLN": (None, "Zloty"),
    "TWD": (None, "Nouveau dollar de Taïwan"),
    "MXV": (None, "Unidad de Inversión (UDI) mexicaine"),
    "USN": (None, "Dollar américain (jour suivant)"),
}

# Codes that name no currency an amount can be paid in.
EXCLUDED_CURRENCIES = {"XTS", "XXX"}

# In use during 2009, withdrawn by ISO since; iso-codes no longer has them.
WITHDRAWN_CURRENCIES = {
    "BYR": ("Belarusian Ruble (old)", "Rouble biélorusse (ancien)"),
    "EEK": ("Estonian Kroon", "Couronne estonienne"),
    "LTL": ("Lithuanian Litas", "Litas lituanien"),
    "LVL": ("Latvian Lats", "Lats letton"),
    "MRO": ("Ouguiya (old)", "Ouguiya (ancien)"),
    "STD": ("Dobra (old)", "Dobra (ancien)"),
    "VEF": ("Bolívar Fuerte", "Bolívar fuerte"),
    "ZMK": ("Zambian Kwacha (old)", "Kwacha zambien (ancien)"),
}

# Drop lists: topic -> items in display order, (English, French).
DROP_LISTS = {
    7: [("English", "Anglais"), ("French", "Français")],
    8: [("Original", "Original"), ("Amended", "Modifié")],
    9: [("Original", "Original"), ("Additional", "Supplémentaire"), ("Amended", "Modifié")],
    # The filing method and whether the return has been filed that way: the program reads
    # the position as 1 paper not done, 2 paper done, 3 Internet not done, 4 Internet done.
    10: [
        ("Paper - not filed yet", "Papier - pas encore produite"),
        ("Paper - filed", "Papier - produite"),
        ("Internet - not filed yet", "Internet - pas encore transmise"),
        ("Internet - filed", "Internet - transmise"),
    ],
    13: [("Original", "Original"), ("Test", "Essai"), ("Replacement", "Remplacement")],
    14: [("Original", "Original"), ("Replacement", "Remplacement"), ("Test", "Essai")],
    15: [
        ("Self", "Vous-même"),
        ("Others", "Pour d'autres"),
        ("Software", "Logiciel"),
        ("Vendor", "Fournisseur de logiciel"),
    ],
    16: [("You", "Vous"), ("Others", "Autres"), ("Both", "Les deux")],
    17: [
        ("RevQue", "Revenu Québec"),
        ("Third party", "Tiers"),
        ("Corvane", "Corvane"),
        ("Combo", "Combiné"),
    ],
}
DROP_LIST_MAX = 9  # a position is stored as one digit

# NR4 income codes (boxes 14 and 24) in use in 2009.
INCOME_CODES = [
    ("00", "No income on this line", "Aucun revenu sur cette ligne"),
    ("02", "Other - periodic payments", "Autres - paiements périodiques"),
    ("03", "Other - lump-sum payments", "Autres - paiements forfaitaires"),
    ("04", "Automotive products - assistance", "Aide - produits de l'automobile"),
    ("05", "Copyright royalties", "Redevances de droits d'auteur"),
    ("06", "Death benefit (not CPP or QPP)", "Prestation de décès (sauf RPC, RRQ)"),
    ("07", "DPSP - periodic payments", "RPDB - paiements périodiques"),
    ("08", "Dividends - subsidiary to parent", "Dividendes - filiale à société mère"),
    ("09", "Dividends - other", "Dividendes - autres"),
    ("11", "Estate or trust income", "Revenu de succession ou de fiducie"),
    ("14", "Income-averaging annuity contracts", "Rentes à versements invariables"),
    ("26", "RRIF - periodic payments", "FERR - paiements périodiques"),
    ("27", "RRIF - lump-sum payments", "FERR - paiements forfaitaires"),
    ("28", "RRSP - periodic payments", "REER - paiements périodiques"),
    ("29", "RRSP - refund of premiums", "REER - remboursement de primes"),
    ("30", "RRSP - refund of excess amounts", "REER - remboursement d'excédents"),
    ("31", "DPSP - lump-sum payments", "RPDB - paiements forfaitaires"),
    ("32", "RRSP - deemed on deregistration", "REER - réputé reçu (désenregistré)"),
    ("33", "RRSP - deemed received on death", "REER - réputé reçu au décès"),
    ("39", "Pension - periodic payments", "Pension - paiements périodiques"),
    ("40", "Pension - lump-sum payments", "Pension - paiements forfaitaires"),
    ("43", "RRSP - lump-sum payments", "REER - paiements forfaitaires"),
    ("46", "Taxable CPP benefits", "Prestations imposables du RPC"),
    ("49", "Taxable QPP benefits", "Prestations imposables du RRQ"),
]


class DataError(Exception):
    pass


def capitalised(text):
    return text[:1].upper() + text[1:]


def curated(source_en, source_fr, override):
    en, fr = override if override else (None, None)
    return (en if en is not None else capitalised(source_en),
            fr if fr is not None else capitalised(source_fr))


class Iso:
    def __init__(self, json_dir, locale_dir):
        self.json_dir = json_dir
        self.locale_dir = locale_dir

    def records(self, standard):
        with open(os.path.join(self.json_dir, "iso_%s.json" % standard), encoding="utf-8") as f:
            return json.load(f)[standard]

    def french(self, standard):
        with open(os.path.join(self.locale_dir, "iso_%s.mo" % standard), "rb") as f:
            return gettext.GNUTranslations(f).gettext


def countries(iso):
    fr = iso.french("3166-1")
    entries = []
    for r in iso.records("3166-1"):
        en_name, fr_name = curated(r["name"], fr(r["name"]), COUNTRY_NAMES.get(r["alpha_3"]))
        entries.append((COUNTRY, r["alpha_3"], en_name, fr_name))
    fr3 = iso.french("3166-3")
    for r in iso.records("3166-3"):
        if r["alpha_3"] in WITHDRAWN_COUNTRIES:
            entries.append((COUNTRY, r["alpha_3"], *curated(r["name"], fr3(r["name"]), None)))
    return entries


def subdivisions(iso, country, codes, overrides):
    fr = iso.french("3166-2")
    found = {}
    for r in iso.records("3166-2"):
        prefix, _, code = r["code"].partition("-")
        if prefix == country and code in codes:
            found[code] = curated(r["name"], fr(r["name"]), overrides.get(code))
    missing = set(codes) - set(found)
    if missing:
        raise DataError("iso-codes has no %s subdivision %s" % (country, ", ".join(sorted(missing))))
    return found


def provinces(iso):
    codes = [r["code"][3:] for r in iso.records("3166-2") if r["code"].startswith("CA-")]
    if len(codes) != 13:
        raise DataError("iso-codes lists %d Canadian provinces and territories" % len(codes))
    return [(PROVINCE, code, *names) for code, names in subdivisions(iso, "CA", codes, PROVINCE_NAMES).items()]


def states(iso):
    names = subdivisions(iso, "US", [c for c in STATE_CODES if c not in ASSOCIATED_STATES], STATE_NAMES)
    fr = iso.french("3166-1")
    for r in iso.records("3166-1"):
        if r["alpha_2"] in ASSOCIATED_STATES:
            names[r["alpha_2"]] = curated(r["name"], fr(r["name"]), STATE_NAMES.get(r["alpha_2"]))
    return [(STATE, code, *names[code]) for code in STATE_CODES]


def currencies(iso):
    fr = iso.french("4217")
    entries = []
    for r in iso.records("4217"):
        code = r["alpha_3"]
        if code in EXCLUDED_CURRENCIES:
            continue
        if code in WITHDRAWN_CURRENCIES:
            raise DataError("iso-codes lists %s again: drop it from WITHDRAWN_CURRENCIES" % code)
        entries.append((CURRENCY, code, *curated(r["name"], fr(r["name"]), CURRENCY_NAMES.get(code))))
    entries += [(CURRENCY, code, en, fr_name) for code, (en, fr_name) in WITHDRAWN_CURRENCIES.items()]
    return entries


def drop_lists():
    entries = []
    for topic, items in DROP_LISTS.items():
        if len(items) > DROP_LIST_MAX:
            raise DataError("topic %d has more than %d items" % (topic, DROP_LIST_MAX))
        entries += [(topic, str(i), en, fr) for i, (en, fr) in enumerate(items, start=1)]
    return entries


def source_entries(iso):
    entries = countries(iso) + provinces(iso) + states(iso)
    both = [(PROV_STATE, code, en, fr) for topic, code, en, fr in entries if topic in (PROVINCE, STATE)]
    entries += both + [(PROV_STATE, *OUTSIDE)]
    entries += currencies(iso) + drop_lists()
    entries += [(INCOME, code, en, fr) for code, en, fr in INCOME_CODES]
    return sorted(entries, key=lambda e: (e[0], e[1]))


def folded(text):
    """The text as the no-case key compares it: letter by letter, within Windows-1252."""
    out = []
    for c in text:
        u = c.upper()
        out.append(u if len(u) == 1 and holds(u) else c)
    return "".join(out)


def holds(text):
    try:
        text.encode("cp1252")
    except UnicodeEncodeError:
        return False
    return True


def check(entries):
    problems = []
    codes, descs = set(), set()
    for number, topic, code, en, fr in entries:
        where = "topic %d code %r" % (topic, code)
        if not (1 <= len(code) <= CODE_WIDTH and code.isascii() and code.isalnum() and code == code.upper()):
            problems.append("%s: not a code of 1 to %d capitals or digits" % (where, CODE_WIDTH))
        if (topic, code) in codes:
            problems.append("%s: code twice in the topic" % where)
        codes.add((topic, code))
        for language, text in (("English", en), ("French", fr)):
            if not text or text != text.strip() or any(ord(c) < 0x20 for c in text):
                problems.append("%s: %s %r is empty, padded or holds a control character" % (where, language, text))
            if len(text) > DESC_WIDTH:
                problems.append("%s: %s %r is longer than %d" % (where, language, text, DESC_WIDTH))
            if not holds(text):
                problems.append("%s: %s %r holds a character Windows-1252 has not" % (where, language, text))
            key = (language, topic, folded(text))
            if key in descs:
                problems.append("%s: %s %r repeats a description of the topic" % (where, language, text))
            descs.add(key)
    numbers = [e[0] for e in entries]
    if len(set(numbers)) != len(numbers):
        problems.append("a record number is used twice")
    if problems:
        raise DataError("\n".join(problems))


def read_published(path):
    """The version and the entries of the data file, (0, []) when there is none."""
    if not os.path.exists(path):
        return 0, []
    with open(path, encoding="utf-8", newline="\n") as f:
        lines = f.read().split("\n")
    version = 0
    if lines[0].startswith("version\t"):
        version = int(lines.pop(0).split("\t")[1])
    if lines[0] != HEADER:
        raise DataError("%s does not start with the header line" % path)
    published = []
    for line in lines[1:]:
        if line:
            number, topic, code, en, fr = line.split("\t")
            published.append((int(number), int(topic), code, en, fr))
    return version, published


def numbered(entries, published):
    by_key = {(topic, code): number for number, topic, code, _, _ in published}
    for key, number in PINNED.items():
        if by_key.get(key, number) != number:
            raise DataError("published data gives %s the number %d, not %d" % (key, by_key[key], number))
    used = set(by_key.values()) | set(PINNED.values())
    next_number = max(by_key.values(), default=0) + 1
    result = []
    for topic, code, en, fr in entries:
        number = by_key.get((topic, code)) or PINNED.get((topic, code))
        if number is None:
            while next_number in used:
                next_number += 1
            number = next_number
            used.add(number)
        result.append((number, topic, code, en, fr))
    current = {(topic, code) for topic, code, _, _ in entries}
    for entry in published:
        if (entry[1], entry[2]) not in current:
            print("kept, no longer in the sources: topic %d code %s" % (entry[1], entry[2]), file=sys.stderr)
            result.append(entry)
    missing = set(PINNED) - current
    if missing:
        raise DataError("the sources lack the pinned entries %s" % sorted(missing))
    return sorted(result)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--iso-codes", default="/usr/share/iso-codes/json", help="iso-codes JSON folder")
    parser.add_argument("--locale", default="/usr/share/locale/fr/LC_MESSAGES", help="French .mo folder")
    parser.add_argument("--output", default=DEFAULT_OUTPUT, help="the data file (its numbers are kept)")
    args = parser.parse_args()
    try:
        version, published = read_published(args.output)
        entries = numbered(source_entries(Iso(args.iso_codes, args.locale)), published)
        check(entries)
    except (DataError, OSError, ValueError, KeyError) as e:
        sys.exit("make_lookup_data: %s" % e)
    os.makedirs(os.path.dirname(args.output), exist_ok=True)
    if entries != sorted(published) or version == 0:
        version += 1
    text = (VERSION % version + "\n" + HEADER + "\n" +
            "".join("%d\t%d\t%s\t%s\t%s\n" % e for e in entries))
    temporary = args.output + ".new"
    with open(temporary, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(temporary, args.output)
    print("%s: %d entries" % (os.path.relpath(args.output), len(entries)))


if __name__ == "__main__":
    main()

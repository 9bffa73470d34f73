/*
 * Works out the current operator, the contact name and the save of an operator from the table or
 * record the caller passes in.
 */
#include "core/maintenance/OperatorRules.h"

namespace nr4 {

std::int32_t operatorAfterBrowse(Table<Users>& users, std::int32_t current) {
  if (users.count() == 1) {
    users.setOrder(Users::KeyAutoInc);
    users.setStart();
    // A failed read falls through to the check of the current number below.
    if (users.next() == Status::Ok) return users.rec.AUTOINC;
  }
  if (current <= 0) return current;
  users.clear();
  users.rec.AUTOINC = current;
  return users.fetch(Users::KeyAutoInc) == Status::NotFound ? 0 : current;
}

bool noOperatorOnFile(Table<Users>& users) {
  return users.count() == 0;
}

QString summaryContactName(const Users& user) {
  QString given = user.CONTACTGIVENNAME;
  while (given.endsWith(u' '))
    given.chop(1);
  const QString surname = user.CONTACTSURNAME.trimmed();
  if (given.trimmed().isEmpty()) return surname;
  return surname.isEmpty() ? given : given + u' ' + surname;
}

Status storeOperator(Table<Users>& users, bool inserting) {
  // A result of 0 or more means a failed check, and nothing is stored.
  if (users.validateAll(true) >= 0) return Status::Invalid;
  return inserting ? users.insert() : users.update(true);
}

} // namespace nr4

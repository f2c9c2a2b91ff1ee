! Reference interface records written by gfortran's run time: the records the record writer's
! tests write, item for item, formatted into records.fem and unformatted into records.qiu in the
! directory named by the first argument.
!
! The one record that differs from a plain WRITE of the caller's values: a value of -0.0 is
! written as +0 (gfortran would write -0.00000000E+00), so the reference writes 0.0 there.
program interface_records
  implicit none
  character(len=256) :: dir
  character(len=80) :: t(3)
  character(len=72) :: c72, d(4)
  real(4) :: v(16)
  integer :: k, u
  character(len=8), parameter :: b8 = '        '
  character(len=*), parameter :: f1 = '(A8,1P,4E16.8)', f2 = '(8X,1P,4E16.8)'

  call get_command_argument(1, dir)
  t(1) = 'Line one of the caller, eighty characters long: ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123|'
  t(2) = 'line two, lower case, to see that only a-z change in DATE lines; 1234567890abcd|'
  t(3) = 'LINE THREE: 70 characters of a TD text line stop at column 64 here>>|<<<<<<<<<<|'
  d(1) = '        DATE:     16-DEC-2024         TIME:         10:11:12            '
  d(2) = '        PROGRAM:  QORVA TUVEL         VERSION:      7.11-01 22-MAR-2024 '
  d(3) = '        COMPUTER: X86_64 LINUX 6.1.0  INSTALLATION: SITE, HOST1         '
  d(4) = '        USER:     JDOE                ACCOUNT:      ACCT                '
  do k = 1, 15
    v(k) = (k - 7) * 0.25
  end do
  v(16) = 0.0

  open (newunit=u, file=trim(dir)//'/records.fem', form='formatted', status='replace')
  write (u, f1) 'IEND    ', 0.0, 0.0, 0.0, 0.0
  write (u, f1) 'BELOAD1 ', -1.5, 1436.0, 0.1, 2.1E11
  write (u, f1) 'GNODE   ', 0.0, 0.0, 0.0, 0.0
  write (u, f1) 'GCOORD  ', 1.0, 2.0, 0.0, 0.0
  write (u, f1) 'GCOORD  ', 1.0, 2.0, 3.0, 0.0
  write (u, f1) 'BELOAD1 ', v(1:4)
  write (u, f2) v(5:8)
  write (u, f2) v(9:12)
  write (u, f2) v(13:16)
  write (u, f1) 'BNWALO  ', 1.0, 0.0, 2.0, 1.0
  write (u, f2) 0.5, 1.5, 2.5, 0.0
  write (u, f1) 'TEXT    ', 1.0, 0.0, 1.0, 72.0
  write (u, f2) 5.0, 6.0, 0.0, 0.0
  write (u, '(A72)') t(1)
  write (u, f1) 'TEXT    ', 1.0, 0.0, 2.0, 10.0
  write (u, '(A72)') t(1)
  c72 = t(2)(1:10)
  write (u, '(A72)') c72
  write (u, f1) 'TEXT    ', 1.0, 0.0, 0.0, 0.0
  write (u, f1) 'TEXT    ', 1.0, 0.0, 1.0, 0.0
  c72 = ' '
  write (u, '(A72)') c72
  write (u, f1) 'TEXT    ', 1.0, 0.0, 1.0, 100.0
  write (u, '(A72)') t(1)
  write (u, f1) 'TDSETNAM', 4.0, 3.0, 132.0, 270.0
  write (u, '(8X,A64)') t(1)
  write (u, '(8X,A64)') t(2)
  write (u, '(8X,A64)') t(3)
  write (u, f1) 'DATE    ', 1.0, 0.0, 4.0, 72.0
  do k = 1, 4
    write (u, '(A72)') d(k)
  end do
  close (u)

  open (newunit=u, file=trim(dir)//'/records.qiu', form='unformatted', access='sequential', status='replace')
  write (u) 'IEND    ', 0.0, 0.0, 0.0, 0.0
  write (u) 'BELOAD1 ', -1.5, 1436.0, 0.1, 2.1E11
  write (u) 'GNODE   ', 0.0, 0.0, 0.0, 0.0
  write (u) 'BELOAD1 ', v(1:4)
  write (u) b8, v(5:8)
  write (u) b8, v(9:12)
  write (u) b8, v(13:16)
  write (u) 'BNWALO  ', 1.0, 0.0, 2.0, 1.0
  write (u) 0.5, 1.5, 2.5
  write (u) 'BEWALO1 ', 1.0, 0.0, 2.0, 1.0
  write (u) 0.5, 1.5, 2.5
  write (u) 'BNLOAD  ', 1.0, 0.0, 2.0, 1.0
  write (u) b8, 0.5, 1.5, 2.5, 0.0
  write (u) 'BNWALO  ', 1.0, 0.0, 2.0, 1.0
  write (u) 'TEXT    ', 1.0, 0.0, 1.0, 72.0
  write (u) b8, 5.0, 6.0, 0.0, 0.0
  c72 = t(1)
  write (u) c72
  write (u) 'TDSETNAM', 4.0, 3.0, 132.0, 270.0
  write (u) t(1)(1:32)
  write (u) t(2)(1:64)
  write (u) t(3)(1:64)
  write (u) 'TDSETNAM', 4.0, 3.0, 100.0, 0.0
  write (u)
  write (u) 'DATE    ', 1.0, 0.0, 4.0, 72.0
  do k = 1, 4
    write (u) d(k)
  end do
  close (u)
end program interface_records
